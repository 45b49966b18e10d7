// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog's logic over an in-memory window and fake components:
// what it shows, what it saves and when, its rules, and the output directory
// chooser.
#include "settings/SettingsDialog.h"
#include "engine/OperationError.h"
#include "settings/OutputDirectory.h"
#include "settings/ProductInfo.h"
#include "tests/settings/SettingsDialogRig.h"
#include "tests/support/FullSettingsStore.h"

#include <QDir>

namespace {

// Tests that need a clean dialog for each case build their own SettingsDialogRig inside a loop
// rather than reuse the fixture's.
class SettingsDialogTest : public ::testing::Test, public SettingsDialogRig {
protected:
    // Start-up with this settings file.
    void StartWith(const QByteArray& ini)
    {
        // The file is written before StartUp, because LoadSettings reads it only there.
        dir.Write("troviRecord.ini", ini);
        StartUp();
        // The log is cleared after start-up, so assertions see only what happens afterwards.
        log.Clear();
    }
    // The "set" button shows the dialog, its close box closes it.
    void Show() { setWindow.widget.show(); }
    // Closing the widget goes through the dialog's close handling, which the rig connected in
    // Dialog().
    void CloseBox() { setWindow.widget.close(); }
    QByteArray Ini() const { return dir.Read("troviRecord.ini"); }
    // A fresh SettingsIni on each call reads the file as it is now, not as it was at start-up.
    SettingsIni Store() const { return SettingsIni(settingsPath()); }
};

QStringList Rows(const fake::Combo& list)
{
    return list.items;
}

TEST_F(SettingsDialogTest, TheListsHoldTheirRows)
{
    // Only building the dialog is needed here: the lists are filled at construction, before any
    // settings are loaded.
    Dialog();
    const QStringList frequencies{"6000 Hz",  "8000 Hz",  "11025 Hz", "12000 Hz", "16000 Hz",
                                  "22050 Hz", "24000 Hz", "32000 Hz", "44100 Hz", "48000 Hz"};
    QStringList wavFrequencies = frequencies;
    // The WAV frequency list differs from the others only at row 0, which has no space ("6000Hz").
    wavFrequencies[0] = "6000Hz";
    const QStringList bitrates{"8 Kbps",   "16 Kbps",  "24 Kbps",  "32 Kbps",  "40 Kbps",  "48 Kbps",
                               "56 Kbps",  "64 Kbps",  "80 Kbps",  "96 Kbps",  "112 Kbps", "128 Kbps",
                               "160 Kbps", "192 Kbps", "224 Kbps", "256 Kbps", "320 Kbps"};
    const QStringList channels{"Mono", "Stereo"};
    // Row i is F(i+1), so row 6 is F7 and row 11 is F12.
    const QStringList hotKeys{"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    const struct {
        const char* what;
        const fake::Combo& list;
        QStringList rows;
    } cases[] = {
        {"cb_format",
         setWindow.cb_format_,
         {"MP3 File (*.mp3)", "WAV File (*.wav)", "WMA File (*.WMA)", "OGG File (*.ogg)", "RAW File (*.RAW)"}},
        {"cb_mp3_frequency", setWindow.cb_mp3_frequency_, frequencies},
        {"cb_ogg_fre", setWindow.cb_ogg_fre_, frequencies},
        {"cb_rawf", setWindow.cb_rawf_, frequencies},
        {"cb_wav_frequency", setWindow.cb_wav_frequency_, wavFrequencies},
        {"cb_mp3_bitrate", setWindow.cb_mp3_bitrate_, bitrates},
        {"cb_mp3_vbr", setWindow.cb_mp3_vbr_, bitrates},
        {"cb_ogg_minbit", setWindow.cb_ogg_minbit_, bitrates},
        {"cb_ogg_maxbit", setWindow.cb_ogg_maxbit_, bitrates},
        {"cb_mp3_channel", setWindow.cb_mp3_channel_, channels},
        {"cb_ogg_channel", setWindow.cb_ogg_channel_, channels},
        {"cb_wav_channel", setWindow.cb_wav_channel_, channels},
        {"cb_rawc", setWindow.cb_rawc_, channels},
        {"cb_wav_bit", setWindow.cb_wav_bit_, {"2 bps", "3 bps", "4 bps", "5 bps", "8 bps", "16 bps", "32 bps"}},
        {"cb_rawb", setWindow.cb_rawb_, {"2 BPS", "3 BPS", "4 BPS ", "5 BPS", "8 BPS", "16 BPS", "24 BPS", "32 BPS"}},
        {"cb_rawformat", setWindow.cb_rawformat_, {"PCM ", "ALAW", "ULAW", "GSM ", "IMA_ADPCM  ", "MS_ADPCM "}},
        {"ComboBox1", setWindow.ComboBox1_, hotKeys},
        {"ComboBox4", setWindow.ComboBox4_, hotKeys},
        {"ComboBox5", setWindow.ComboBox5_, hotKeys},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rows(c.list), c.rows) << c.what;
    const QStringList wma = Rows(setWindow.cb_wma_);
    ASSERT_EQ(wma.size(), 47);
    EXPECT_EQ(wma[0], " 48KHz, 192Kbps, Stereo, CBR");
    EXPECT_EQ(wma[9], " 44KHz, 128Kbps, Stereo, CBR");
    // Rows 20 and 22 hold the same text; the store keeps a row number (format=9 below), so the two
    // rows stay distinct.
    EXPECT_EQ(wma[20], wma[22]);
    EXPECT_EQ(wma[34], " 8KHz,  12Kbps, Stereo, CBR");
    EXPECT_EQ(wma[46], " 44KHz, Stereo, Lossless");
    EXPECT_EQ(setWindow.ud_mp3_quality_.maximum, 9);
    EXPECT_EQ(setWindow.ud_mp3_vbr_.maximum, 9);
    EXPECT_EQ(setWindow.ud_ogg_quality_.maximum, 1000);
}

TEST_F(SettingsDialogTest, AnEmptyStoreShowsTheFactorySettings)
{
    // An empty file, so every key falls back to its default.
    StartWith("");
    Show();
    // Taken before Show, so the pickers' times are compared against it within a minute.
    const QDateTime now = QDateTime::currentDateTime();
    // Showing attaches the skin to the window and applies its "options" definition, in that order.
    EXPECT_EQ(log.With("Skin1."), QStringList({"Skin1.AttachWindow()", "Skin1.ApplyWindowDefinition(\"options\")"}));
    EXPECT_TRUE(windowOpen);
    EXPECT_TRUE(setWindow.outputExpanded);
    EXPECT_EQ(setWindow.selectedNode, 0);
    EXPECT_EQ(setWindow.visiblePanel, SetPage::pl_out);
    EXPECT_EQ(setWindow.lb_name_.text, "Output Format");

    // Output: MP3, "Date + Time", the default folder.
    EXPECT_EQ(setWindow.cb_format_.index, 0);
    EXPECT_TRUE(setWindow.rb_time_.checked);
    EXPECT_FALSE(setWindow.rb_cust_.checked);
    EXPECT_EQ(setWindow.ed_dir_.text, DefaultOutputDirectory());
    EXPECT_TRUE(QDir::isAbsolutePath(setWindow.ed_dir_.text));

    // MP3 128 kbit/s, stereo, 44100 Hz, quality 9, VBR off with its
    // controls disabled, VBR 128 kbit/s and quality 9.
    EXPECT_EQ(setWindow.cb_mp3_bitrate_.index, 11);
    // Row 1 of the channel lists is "Stereo".
    EXPECT_EQ(setWindow.cb_mp3_channel_.index, 1);
    // Row 8 of the frequency lists is "44100 Hz".
    EXPECT_EQ(setWindow.cb_mp3_frequency_.index, 8);
    EXPECT_EQ(setWindow.ud_mp3_quality_.position, 9);
    EXPECT_FALSE(setWindow.cb_vbr_.checked);
    EXPECT_FALSE(setWindow.cb_mp3_vbr_.enabled);
    EXPECT_FALSE(setWindow.ud_mp3_vbr_.enabled);
    // The VBR list holds row 11 (128 Kbps) even while it is disabled.
    EXPECT_EQ(setWindow.cb_mp3_vbr_.index, 11);
    EXPECT_EQ(setWindow.ud_mp3_vbr_.position, 9);

    // WAV: CD quality with the three lists disabled; 3 bits, stereo, 44100.
    EXPECT_TRUE(setWindow.rb_cdquality_.checked);
    EXPECT_FALSE(setWindow.rb_bestsuited_.checked || setWindow.rb_custom_.checked);
    EXPECT_FALSE(setWindow.cb_wav_bit_.enabled || setWindow.cb_wav_channel_.enabled
                 || setWindow.cb_wav_frequency_.enabled);
    // Compared by text, because "3 bps" is row 1 of the bit list; the saved value is bit=1.
    EXPECT_EQ(setWindow.cb_wav_bit_.items.value(setWindow.cb_wav_bit_.index), "3 bps");
    EXPECT_EQ(setWindow.cb_wav_channel_.index, 1);
    EXPECT_EQ(setWindow.cb_wav_frequency_.index, 8);

    // WMA row 9; RAW PCM, 44100 Hz, stereo, 16 bits.
    EXPECT_EQ(setWindow.cb_wma_.index, 9);
    EXPECT_EQ(setWindow.cb_rawformat_.index, 0);
    EXPECT_EQ(setWindow.cb_rawf_.index, 8);
    EXPECT_EQ(setWindow.cb_rawc_.index, 1);
    // "16 BPS" is row 5 of the raw bits list, which is saved as b=5.
    EXPECT_EQ(setWindow.cb_rawb_.items.value(setWindow.cb_rawb_.index), "16 BPS");

    // OGG stereo, 44100 Hz, 128 kbit/s both disabled, quality on with 300.
    EXPECT_EQ(setWindow.cb_ogg_channel_.index, 1);
    EXPECT_EQ(setWindow.cb_ogg_fre_.index, 8);
    EXPECT_EQ(setWindow.cb_ogg_minbit_.index, 11);
    EXPECT_EQ(setWindow.cb_ogg_maxbit_.index, 11);
    EXPECT_FALSE(setWindow.cb_ogg_minbit_.enabled || setWindow.cb_ogg_maxbit_.enabled);
    EXPECT_TRUE(setWindow.cb_ogg_quality_.checked);
    // The OGG quality default of 300 lies within the spinner's 0 to 1000.
    EXPECT_EQ(setWindow.ud_ogg_quality_.position, 300);
    EXPECT_TRUE(setWindow.ud_ogg_quality_.enabled && setWindow.edt_ogg_quality_.enabled);

    // Schedule off, every picker disabled, all showing now.
    EXPECT_TRUE(setWindow.RadioButton1_.checked);
    EXPECT_FALSE(setWindow.RadioButton2_.checked || setWindow.RadioButton3_.checked);
    EXPECT_EQ(Dialog().ScheduleMode(), 0);
    for (const fake::DateTimePicker* picker : {&setWindow.date_time_, &setWindow.Begintime_, &setWindow.endtime_}) {
        EXPECT_FALSE(picker->enabled);
        // With no stored schedule, each picker shows the current time, within a minute of it.
        EXPECT_LT(std::abs(picker->value.secsTo(now)), 60);
    }

    // Hot keys F7 to F10, and F6 for markers.
    EXPECT_EQ(setWindow.ComboBox1_.index, 6);
    // The default keys run from F8 at row 7 for play to F10 at row 9 for stop; the marker key is
    // F6 at row 5.
    EXPECT_EQ(setWindow.ComboBox2_.index, 7);
    EXPECT_EQ(setWindow.ComboBox3_.index, 8);
    EXPECT_EQ(setWindow.ComboBox4_.index, 9);
    EXPECT_EQ(setWindow.ComboBox5_.index, 5);
    EXPECT_FALSE(setWindow.cb_marker_split_.checked);

    // Showing saves nothing.
    EXPECT_TRUE(Ini().isEmpty());
}

// Every key the dialog saves, each with a value other than its default.

TEST_F(SettingsDialogTest, AFullStoreIsShownAndSavedBackAsItWas)
{
    // kFullStore holds every key the dialog saves, each set to a value other than its default.
    StartWith(kFullStore);
    // The dates are stored in the system's format, whatever it is here.
    SettingsIni store = Store();
    // The dates are rewritten in the system locale's format, so the byte-for-byte comparison below
    // holds in any locale.
    store.SaveDate("autorec", "date", QDateTime(QDate(2026, 12, 24), QTime(0, 0)));
    store.SaveTime("autorec", "begintime", QDateTime(QDate(2000, 1, 1), QTime(8, 15, 30)));
    store.SaveTime("autorec", "endtime", QDateTime(QDate(2000, 1, 1), QTime(9, 0, 5)));
    const QByteArray before = Ini();
    Show();

    // shown is an int, so checkbox states convert to 0 or 1.
    const struct {
        const char* what;
        int shown;
        int expected;
    } rows[] = {
        {"mp3 bitrate", setWindow.cb_mp3_bitrate_.index, 7},
        {"mp3 channel", setWindow.cb_mp3_channel_.index, 0},
        {"mp3 frequency", setWindow.cb_mp3_frequency_.index, 5},
        {"mp3 quality", setWindow.ud_mp3_quality_.position, 3},
        {"vbr bitrate", setWindow.cb_mp3_vbr_.index, 13},
        {"vbr quality", setWindow.ud_mp3_vbr_.position, 2},
        {"wav bit", setWindow.cb_wav_bit_.index, 4},
        {"wav channel", setWindow.cb_wav_channel_.index, 0},
        {"wav frequency", setWindow.cb_wav_frequency_.index, 1},
        {"wma", setWindow.cb_wma_.index, 40},
        {"raw format", setWindow.cb_rawformat_.index, 2},
        {"raw f", setWindow.cb_rawf_.index, 3},
        {"raw b", setWindow.cb_rawb_.index, 6},
        {"raw c", setWindow.cb_rawc_.index, 0},
        {"ogg channel", setWindow.cb_ogg_channel_.index, 0},
        {"ogg frequency", setWindow.cb_ogg_fre_.index, 4},
        {"ogg max", setWindow.cb_ogg_maxbit_.index, 13},
        {"ogg min", setWindow.cb_ogg_minbit_.index, 3},
        {"ogg quality", setWindow.ud_ogg_quality_.position, 750},
        {"format", setWindow.cb_format_.index, 3},
        {"schedule", Dialog().ScheduleMode(), 2},
        {"rec", setWindow.ComboBox1_.index, 0},
        {"play", setWindow.ComboBox2_.index, 1},
        {"pause", setWindow.ComboBox3_.index, 10},
        {"stop", setWindow.ComboBox4_.index, 11},
        {"marker", setWindow.ComboBox5_.index, 4},
        {"trigger level", setWindow.ud_trigger_level_.position, -25},
        {"trigger hold", setWindow.ud_trigger_hold_.position, 7},
        {"trigger preroll", setWindow.ud_trigger_preroll_.position, 4},
        {"trigger action", setWindow.cb_trigger_action_.index, 0},
        {"monitor preroll", setWindow.ud_monitor_preroll_.position, 6},
        {"limit duration", setWindow.ud_limit_duration_.position, 5400},
        {"limit size", setWindow.ud_limit_size_.position, 650},
        {"split", setWindow.ud_split_.position, 1800},
        {"split size", setWindow.ud_split_size_.position, 700},
        {"split on the clock", setWindow.cb_split_clock_.checked, 1},
        {"split at markers", setWindow.cb_marker_split_.checked, 1},
        {"notify", setWindow.cb_notify_.checked, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.shown, r.expected) << r.what;
    // The enabling rules follow the loaded boxes: VBR on enables its controls, and WAV custom mode
    // enables its lists.
    EXPECT_TRUE(setWindow.cb_vbr_.checked && setWindow.cb_mp3_vbr_.enabled && setWindow.ud_mp3_vbr_.enabled);
    EXPECT_TRUE(setWindow.rb_custom_.checked && setWindow.cb_wav_bit_.enabled);
    EXPECT_FALSE(setWindow.cb_ogg_quality_.checked);
    // OGG quality off gives the opposite: the bitrate lists are enabled and the quality controls
    // disabled.
    EXPECT_TRUE(setWindow.cb_ogg_minbit_.enabled && !setWindow.ud_ogg_quality_.enabled
                && !setWindow.edt_ogg_quality_.enabled);
    EXPECT_TRUE(setWindow.rb_cust_.checked && !setWindow.rb_time_.checked);
    EXPECT_TRUE(setWindow.cb_trigger_.checked && setWindow.ud_trigger_level_.enabled
                && setWindow.cb_trigger_action_.enabled);
    EXPECT_TRUE(setWindow.cb_monitor_.checked && setWindow.ud_monitor_preroll_.enabled);
    EXPECT_EQ(setWindow.ed_dir_.text, "/srv/takes");
    EXPECT_TRUE(setWindow.RadioButton3_.checked && setWindow.date_time_.enabled && setWindow.Begintime_.enabled);
    EXPECT_EQ(setWindow.date_time_.value.date(), QDate(2026, 12, 24));
    EXPECT_EQ(setWindow.Begintime_.value.time(), QTime(8, 15, 30));
    EXPECT_EQ(setWindow.endtime_.value.time(), QTime(9, 0, 5));

    Click("ok");
    // "ok" writes back every value exactly as loaded, so the file is byte-identical to the
    // snapshot.
    EXPECT_EQ(Ini(), before);
    EXPECT_FALSE(setWindow.widget.isVisible());
    // Closing clears the flag the dialog shares with the main window.
    EXPECT_FALSE(windowOpen);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(SettingsDialogTest, AnEditedFileWithAnyTextShowsNoRowAndNeverCrashes)
{
    // Worked cases: bitrate=17 is one row past the 17 rows 0 to 16. quality=50 is clamped to the
    // maximum of 9, and vbr quality=-3 to 0. bit=0x10 is read as 16, past the end. format=abc
    // falls back to its default. rec=12 is past the rows 0 to 11.
    StartWith("[mp3]\nbitrate=17\nchannel=-1\nfrequency=99999999999\nquality=50\nvbr quality=-3\n"
              "[wav]\nmode=3\nbit=0x10\n[wma]\nformat=47\n[raw]\nb=8\nformat=abc\n"
              "[ogg]\nquality=-5\nmin bitrate=-2147483648\n[output]\nformat=5\nname=7\ndir=/no/such/dir\n"
              "[autorec]\nformat=9\ndate=garbage\nbegintime=25:61:00\nendtime=\n[hot]\nrec=12\nplay=-1\n");
    const QDateTime now = QDateTime::currentDateTime();
    Show();
    const struct {
        const char* what;
        int shown;
        int expected;
    } rows[] = {
        {"row past the end", setWindow.cb_mp3_bitrate_.index, -1},
        {"negative row", setWindow.cb_mp3_channel_.index, -1},
        {"number too big for the store: its default", setWindow.cb_mp3_frequency_.index, 8},
        {"quality above the range", setWindow.ud_mp3_quality_.position, 9},
        {"quality below the range", setWindow.ud_mp3_vbr_.position, 0},
        {"hexadecimal row past the end", setWindow.cb_wav_bit_.index, -1},
        {"wma row 47", setWindow.cb_wma_.index, -1},
        {"raw bits row 8", setWindow.cb_rawb_.index, -1},
        {"text: the default", setWindow.cb_rawformat_.index, 0},
        {"ogg quality below 0", setWindow.ud_ogg_quality_.position, 0},
        {"most negative row", setWindow.cb_ogg_minbit_.index, -1},
        {"format row 5", setWindow.cb_format_.index, -1},
        {"hot key row 12", setWindow.ComboBox1_.index, -1},
        {"hot key -1", setWindow.ComboBox2_.index, -1},
        {"schedule mode stays off", Dialog().ScheduleMode(), 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.shown, r.expected) << r.what;
    // WAV mode 3 matches none of the three buttons, so none is checked.
    EXPECT_FALSE(setWindow.rb_cdquality_.checked || setWindow.rb_bestsuited_.checked || setWindow.rb_custom_.checked);
    // Schedule format 9 checks no button, and ScheduleMode stays 0.
    EXPECT_FALSE(setWindow.RadioButton1_.checked || setWindow.RadioButton2_.checked || setWindow.RadioButton3_.checked);
    EXPECT_TRUE(setWindow.rb_cust_.checked);
    // A folder that does not exist is shown as stored, with no check.
    EXPECT_EQ(setWindow.ed_dir_.text, "/no/such/dir");
    // Unreadable or empty dates and times fall back to the current time.
    for (const fake::DateTimePicker* picker : {&setWindow.date_time_, &setWindow.Begintime_, &setWindow.endtime_})
        EXPECT_LT(std::abs(picker->value.secsTo(now)), 60);

    // "ok" with an MP3 list at no row asks no codec and saves nothing.
    const QByteArray before = Ini();
    Click("ok");
    // The MP3 bitrate list at row -1 stops "ok" before any codec check.
    EXPECT_TRUE(log.With("AudioFileWrite.Check").isEmpty());
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.value(0).startsWith("This MP3 format is not supported."));
    // The refusal saves nothing, and the dialog stays open.
    EXPECT_EQ(Ini(), before);
    EXPECT_TRUE(setWindow.widget.isVisible());
}

TEST_F(SettingsDialogTest, EnablingRulesFollowTheirBoxes)
{
    StartWith("");
    Show();
    SettingsDialog& d = Dialog();
    FakeSetWindow& w = setWindow;

    // The fake window fires no events, so each test sets the box and then calls its handler
    // itself.
    for (bool vbr : {true, false}) {
        w.cb_vbr_.checked = vbr;
        d.cb_vbrClick();
        EXPECT_EQ(w.cb_mp3_vbr_.enabled, vbr);
        EXPECT_EQ(w.ud_mp3_vbr_.enabled, vbr);
    }
    for (bool quality : {false, true}) {
        w.cb_ogg_quality_.checked = quality;
        d.cb_ogg_qualityClick();
        EXPECT_EQ(w.ud_ogg_quality_.enabled, quality);
        EXPECT_EQ(w.edt_ogg_quality_.enabled, quality);
        // The OGG bitrate lists are enabled exactly when quality mode is off.
        EXPECT_EQ(w.cb_ogg_minbit_.enabled, !quality);
        EXPECT_EQ(w.cb_ogg_maxbit_.enabled, !quality);
    }
    const struct {
        fake::Check* mode;
        bool listsEnabled;
    } wav[] = {{&w.rb_custom_, true}, {&w.rb_bestsuited_, false}, {&w.rb_custom_, true}, {&w.rb_cdquality_, false}};
    for (const auto& c : wav) {
        for (fake::Check* mode : {&w.rb_cdquality_, &w.rb_bestsuited_, &w.rb_custom_})
            mode->checked = mode == c.mode;
        // The same handler serves every WAV mode and reads which button is checked.
        d.rb_customClick();
        EXPECT_EQ(w.cb_wav_frequency_.enabled, c.listsEnabled);
        EXPECT_EQ(w.cb_wav_bit_.enabled, c.listsEnabled);
        EXPECT_EQ(w.cb_wav_channel_.enabled, c.listsEnabled);
    }
    const struct {
        void (SettingsDialog::*click)();
        int mode;
        bool date, times;
    } schedule[] = {
        {&SettingsDialog::RadioButton3Click, 2, true, true},
        {&SettingsDialog::RadioButton2Click, 1, false, true},
        {&SettingsDialog::RadioButton1Click, 0, false, false},
    };
    // Schedule mode 2 enables the date and both times, mode 1 only the times, and mode 0 none of
    // them.
    for (const auto& c : schedule) {
        (d.*c.click)();
        EXPECT_EQ(d.ScheduleMode(), c.mode);
        EXPECT_EQ(w.date_time_.enabled, c.date) << c.mode;
        EXPECT_EQ(w.Begintime_.enabled, c.times) << c.mode;
        EXPECT_EQ(w.endtime_.enabled, c.times) << c.mode;
    }
}

TEST_F(SettingsDialogTest, OkChecksTheFormatsBeforeItSaves)
{
    struct Case {
        const char* what;
        bool oggQuality;
        bool vbr;
        bool mp3Ok, oggOk;
        int oggMinRow;
        int mp3ChannelRow;
        QStringList checks;
        const char* refused; // the format named by the message, or none
    } const cases[] = {
        {"quality on: no OGG check",
         true,
         false,
         true,
         true,
         3,
         0,
         {"AudioFileWrite.CheckMp3Format(22050, 64, 1)"},
         nullptr},
        {"managed bitrate: the minimum twice",
         false,
         false,
         true,
         true,
         3,
         0,
         {"AudioFileWrite.CheckOggFormat(16000, 1, 32, 32, 192)", "AudioFileWrite.CheckMp3Format(22050, 64, 1)"},
         nullptr},
        {"VBR on: the constant bitrate is checked",
         true,
         true,
         true,
         true,
         3,
         0,
         {"AudioFileWrite.CheckMp3Format(22050, 64, 1)"},
         nullptr},
        {"OGG refused",
         false,
         false,
         true,
         false,
         3,
         0,
         {"AudioFileWrite.CheckOggFormat(16000, 1, 32, 32, 192)"},
         "OGG"},
        {"MP3 refused", true, false, false, true, 3, 0, {"AudioFileWrite.CheckMp3Format(22050, 64, 1)"}, "MP3"},
        {"OGG list at no row", false, false, true, true, -1, 0, {}, "OGG"},
        {"MP3 channel typed as no row", true, false, true, true, 3, -1, {}, "MP3"},
    };
    // A fresh rig for each case keeps one case's saved file and log out of the next.
    for (const Case& c : cases) {
        SettingsDialogRig rig;
        // MP3 frequency row 5 is 22050 Hz, bitrate row 7 is 64 Kbps and channel row 0 is mono,
        // giving CheckMp3Format(22050, 64, 1). OGG frequency row 4 is 16000 Hz and max row 13 is
        // 192; min row 3 (32) is set below.
        rig.dir.Write("troviRecord.ini",
                      "[mp3]\nfrequency=5\nbitrate=7\nchannel=0\nvbr bitrate=16\n"
                      "[ogg]\nfrequency=4\nchannel=0\nmax bitrate=13\n");
        rig.StartUp();
        rig.setWindow.widget.show();
        rig.fileWrite->mp3Ok = c.mp3Ok;
        rig.fileWrite->oggOk = c.oggOk;
        rig.setWindow.cb_ogg_quality_.checked = c.oggQuality;
        rig.setWindow.cb_vbr_.checked = c.vbr;
        rig.setWindow.cb_ogg_minbit_.index = c.oggMinRow;
        rig.setWindow.cb_mp3_channel_.index = c.mp3ChannelRow;
        const QByteArray before = rig.dir.Read("troviRecord.ini");
        rig.log.Clear();
        rig.Click("ok");
        // OGG is checked before MP3, so a refused OGG format stops before the MP3 check, and a
        // list at row -1 stops before any check.
        EXPECT_EQ(rig.log.With("AudioFileWrite.Check"), c.checks) << c.what;
        if (c.refused) {
            // The message names the refused format; its lines are separated by \r.
            const QString format = QString::fromLatin1(c.refused);
            EXPECT_EQ(rig.dialogs.messages,
                      QStringList{"This " + format
                                  + " format is not supported. \rYou have set too high frequency and "
                                    "too low bitrate or otherwise. \rPlease adjust the frequency or bitrate."})
                << c.what;
            EXPECT_EQ(rig.dir.Read("troviRecord.ini"), before) << c.what;
            EXPECT_TRUE(rig.setWindow.widget.isVisible()) << c.what;
        } else {
            EXPECT_TRUE(rig.dialogs.messages.isEmpty()) << c.what;
            // The default passed is the opposite of the expected value, so a match proves the key
            // was written.
            EXPECT_EQ(SettingsIni(rig.settingsPath()).LoadFlag("ogg", "enable quality", !c.oggQuality), c.oggQuality)
                << c.what;
            EXPECT_FALSE(rig.setWindow.widget.isVisible()) << c.what;
        }
    }
}

TEST_F(SettingsDialogTest, OkSavesInItsOrder)
{
    StartWith("");
    Show();
    // The two times carry a different date from the date picker; only their time parts are saved.
    setWindow.date_time_.value = QDateTime(QDate(2026, 12, 24), QTime(13, 14, 15));
    setWindow.Begintime_.value = QDateTime(QDate(2026, 1, 1), QTime(8, 0, 0));
    setWindow.endtime_.value = QDateTime(QDate(2026, 1, 1), QTime(8, 30, 0));
    setWindow.ed_dir_.text = "/srv/takes";
    Click("ok");
    // The expected date and times are formatted exactly as SettingsIni formats them, in the system
    // locale.
    const QLocale locale = QLocale::system();
    const QString date = locale.toString(QDate(2026, 12, 24), SettingsIni::DateFormat(locale));
    const QString begin = locale.toString(QTime(8, 0, 0), SettingsIni::TimeFormat(locale));
    const QString end = locale.toString(QTime(8, 30, 0), SettingsIni::TimeFormat(locale));
    // A file written from nothing keeps its keys in the order they were
    // saved: each section where its first key was saved.
    EXPECT_EQ(QString::fromUtf8(Ini()),
              "[mp3]\nbitrate=11\nchannel=1\nfrequency=8\nquality=9\nenable vbr=0\nvbr bitrate=11\nvbr quality=9\n"
              "[wav]\nmode=0\nbit=1\nchannel=1\nfrequency=8\n"
              "[wma]\nformat=9\n"
              "[raw]\nformat=0\nf=8\nb=5\nc=1\n"
              "[ogg]\nchannel=1\nfrequency=8\nmax bitrate=11\nmin bitrate=11\nenable quality=1\nquality=300\n"
              "[output]\nname=0\nformat=0\ndir=/srv/takes\n"
              "[trigger]\nenable=0\nlevel=-40\nhold=3\npreroll=2\naction=1\n"
              "[monitor]\nenable=0\npreroll=0\n"
              "[limit]\nduration=0\nsize=0\nsplit=0\nsplitsize=0\nclock=0\n"
              "[marker]\nsplit=0\n"
              "[notify]\nenable=1\n"
              "[hot]\nglobal=0\n"
              "[autorec]\nformat=0\ndate="
                  + date + "\nbegintime=" + begin + "\nendtime=" + end + "\n");

    // With no WAV mode checked the mode is not written.
    dir.Write("troviRecord.ini", "");
    Show();
    // With no WAV mode button checked, the mode key is left out while the rest of the WAV section
    // is still saved.
    setWindow.rb_cdquality_.checked = false;
    Click("ok");
    // -7 comes back only if "mode" is absent from the file.
    EXPECT_EQ(Store().LoadInt("wav", "mode", -7), -7);
    EXPECT_EQ(Store().LoadInt("wav", "bit", -7), 1);
}

TEST_F(SettingsDialogTest, AFailingStoreWriteKeepsTheDialogOpen)
{
    StartWith("");
    Show();
    QFile::remove(settingsPath());
    // A directory with the file's name makes the write fail.
    ASSERT_TRUE(QDir().mkpath(settingsPath()));
    try {
        Dialog().ApplySettings();
        FAIL() << "no error";
    } catch (const OperationError& error) {
        // The failure surfaces as an OperationError thrown from ApplySettings, not as a message
        // box.
        EXPECT_EQ(error.message(), "Unable to write to troviRecord.ini");
    }
    EXPECT_TRUE(setWindow.widget.isVisible());
    // The window stays open and the shared flag stays set, so the user can try again.
    EXPECT_TRUE(windowOpen);
}

TEST_F(SettingsDialogTest, ClosingWithoutOkForgetsEveryEdit)
{
    // The stored schedule format 1 is what a close without "ok" must bring back.
    StartWith("[autorec]\nformat=1\n");
    Show();
    setWindow.cb_mp3_bitrate_.index = 2;
    setWindow.ed_dir_.text = "/elsewhere";
    Dialog().RadioButton1Click();
    EXPECT_EQ(Dialog().ScheduleMode(), 0);
    CloseBox();
    // No MP3 bitrate is stored, so closing restores its default row 11 rather than the edited row
    // 2.
    EXPECT_EQ(setWindow.cb_mp3_bitrate_.index, 11);
    EXPECT_EQ(setWindow.ed_dir_.text, DefaultOutputDirectory());
    // The schedule returns to the stored mode 1, with RadioButton2 checked again.
    EXPECT_EQ(Dialog().ScheduleMode(), 1);
    EXPECT_TRUE(setWindow.RadioButton2_.checked);

    // "set" while the dialog is open closes it the same way.
    Show();
    setWindow.cb_mp3_bitrate_.index = 2;
    // "set" while the dialog is visible closes it, which discards the edit the same way.
    Click("set");
    EXPECT_FALSE(setWindow.widget.isVisible());
    EXPECT_EQ(setWindow.cb_mp3_bitrate_.index, 11);
    // Neither close wrote anything, so the file is unchanged.
    EXPECT_EQ(Ini(), "[autorec]\nformat=1\n");
}

TEST_F(SettingsDialogTest, HotKeysRefuseDuplicatesAndSaveAtOnce)
{
    struct Case {
        const char* what;
        QByteArray stored;
        int field; // 0 rec, 1 play, 2 pause, 3 stop, 4 marker
        int picked;
        int shown;
        int saved;
    } const cases[] = {
        {"a free key", "", 0, 2, 2, 2},
        {"the play key for record is refused", "", 0, 7, 6, 6},
        {"refused: back to the stored key, not the default", "[hot]\nrec=3\n", 0, 9, 3, 3},
        {"typed text that names no key", "", 1, -1, -1, -1},
        {"no key twice is a duplicate", "[hot]\nstop=-1\n", 1, -1, 7, 7},
        {"the stop key's own row again", "", 3, 9, 9, 9},
        {"the marker key on the record key is refused", "", 4, 6, 5, 5},
        {"a free marker key", "", 4, 11, 11, 11},
        {"the record key on the marker key is refused", "[hot]\nmark=1\n", 0, 1, 6, 6},
    };
    // The INI keys by field; the marker's key is "mark".
    const char* const keysByField[] = {"rec", "play", "pause", "stop", "mark"};
    for (const Case& c : cases) {
        SettingsDialogRig rig;
        rig.dir.Write("troviRecord.ini", c.stored);
        rig.StartUp();
        rig.setWindow.widget.show();
        fake::Combo* fields[] = {&rig.setWindow.ComboBox1_, &rig.setWindow.ComboBox2_, &rig.setWindow.ComboBox3_,
                                 &rig.setWindow.ComboBox4_, &rig.setWindow.ComboBox5_};
        // The row is set directly, as typed text would set it, and then the change handler runs.
        fields[c.field]->index = c.picked;
        void (SettingsDialog::*changes[])() = {&SettingsDialog::ComboBox1Change, &SettingsDialog::ComboBox2Change,
                                               &SettingsDialog::ComboBox3Change, &SettingsDialog::ComboBox4Change,
                                               &SettingsDialog::ComboBox5Change};
        (rig.Dialog().*changes[c.field])();
        // A refused pick returns the field to its stored key, or to its default (rec row 6) when
        // none is stored; a pick is refused when it equals another field's key, -1 included.
        EXPECT_EQ(fields[c.field]->index, c.shown) << c.what;
        // -99 would mean the key was never written; a refused pick still writes the kept value.
        EXPECT_EQ(SettingsIni(rig.settingsPath()).LoadInt("hot", keysByField[c.field], -99), c.saved) << c.what;
        // Saved at once, and it stays saved when the dialog is cancelled.
        rig.setWindow.widget.close();
        // Cancelling the dialog does not undo a hot-key save.
        EXPECT_EQ(SettingsIni(rig.settingsPath()).LoadInt("hot", keysByField[c.field], -99), c.saved) << c.what;
        EXPECT_EQ(fields[c.field]->index, c.shown) << c.what;
    }
}

TEST_F(SettingsDialogTest, TheChooserFillsTheFolderFieldOnlyOnOk)
{
    StartWith("[output]\ndir=/srv/takes\n");
    Show();
    struct Case {
        const char* what;
        const char* selected;
        const char* button; // "ok", "cancel", or nullptr for the close box
        const char* shown;
    } const cases[] = {
        {"Ok with a folder", "/srv/new", "ok", "/srv/new"},
        {"the close box brings the last Ok's folder again", "/srv/other", nullptr, "/srv/new"},
        {"Cancel", "/srv/other", "cancel", "/srv/new"},
        {"the close box after Cancel", "/srv/other", nullptr, "/srv/new"},
        {"Ok with no folder selected", "", "ok", "/srv/new"},
    };
    // The chooser belongs to the dialog, and its Ok and Cancel handlers are called directly.
    OutputDirChooser& chooser = Dialog().DirChooser();
    for (const Case& c : cases) {
        dirWindow.selected = c.selected;
        // Runs as the user's action while the chooser is shown; with no button named, the chooser
        // is left by its close box.
        dirWindow.userAction = [&chooser, &c] {
            if (c.button && QByteArray(c.button) == "ok")
                chooser.btn_okClick();
            else if (c.button)
                chooser.btn_cancelClick();
        };
        // Button2Click opens the chooser, and the folder field changes only when Ok is pressed
        // with a folder selected.
        Dialog().Button2Click();
        EXPECT_EQ(setWindow.ed_dir_.text, c.shown) << c.what;
        // 300 pixels up and left of the dialog's bottom-right corner.
        EXPECT_EQ(dirWindow.position, QPoint(400 + 380 - 300, 300 + 370 - 300)) << c.what;
    }
    // Three of the five runs ended without Ok: the two close-box cases and Cancel.
    EXPECT_EQ(dirWindow.closed, 3);
    // Only "ok" of the dialog stores the folder.
    EXPECT_EQ(Store().LoadText("output", "dir", ""), "/srv/takes");
    Click("ok");
    // The folder reaches the store only on the dialog's own "ok".
    EXPECT_EQ(Store().LoadText("output", "dir", ""), "/srv/new");
}

TEST_F(SettingsDialogTest, ClosingLeavesARecordingsFileAlone)
{
    struct Case {
        const char* what;
        bool recording, paused, open;
        bool closes;
    } const cases[] = {
        {"idle with a file left open", false, false, true, true},
        {"idle, nothing open", false, false, false, false},
        {"recording", true, false, true, false},
        {"paused", true, true, true, false},
    };
    for (const Case& c : cases) {
        SettingsDialogRig rig;
        rig.StartUp();
        rig.setWindow.widget.show();
        rig.isRecording = c.recording;
        rig.recordPaused = c.paused;
        // Whether the writer reports a file left open.
        rig.fileWrite->open = c.open;
        rig.log.Clear();
        rig.Click("cancel");
        // Only an idle writer with an open file is closed; a recording, or a paused one, keeps its
        // file.
        EXPECT_EQ(!rig.log.With("AudioFileWrite.CloseFile").isEmpty(), c.closes) << c.what;
        // Each close detaches the skin exactly once.
        EXPECT_EQ(rig.log.With("Skin1.DetachWindow").size(), 1) << c.what;
        EXPECT_FALSE(rig.windowOpen) << c.what;
    }
    // A save before a recording with the dialog never shown has no skin to
    // take off.
    SettingsDialogRig rig;
    rig.StartUp();
    rig.log.Clear();
    // Saving while the dialog was never shown makes no skin call, and still asks once whether a
    // file is open.
    rig.Dialog().ApplySettings();
    EXPECT_TRUE(rig.log.With("Skin1.").isEmpty());
    EXPECT_EQ(rig.log.With("AudioFileWrite.IsOpen").size(), 1);
}

TEST_F(SettingsDialogTest, PagesChangeOnAClickOnly)
{
    StartWith("");
    Show();
    for (int node = 0; node < static_cast<int>(SetNodes.size()); ++node) {
        // Selecting a node alone does not change the page; tvClick applies it.
        setWindow.SelectNode(node);
        Dialog().tvClick();
        EXPECT_EQ(setWindow.visiblePanel, SetNodes[static_cast<std::size_t>(node)].page);
        EXPECT_EQ(setWindow.lb_name_.text, SetNodes[static_cast<std::size_t>(node)].title);
    }
    // The last node is "About".
    EXPECT_EQ(setWindow.lb_name_.text, "About");
    // Selecting with the keyboard alone leaves the page.
    setWindow.SelectNode(1);
    // A selection without a click leaves the About page shown.
    EXPECT_EQ(setWindow.visiblePanel, SetPage::pl_about);
    // The titles.
    QStringList titles;
    for (const SetNode& node : SetNodes)
        titles << node.title;
    EXPECT_EQ(
        titles,
        QStringList({"Output Format", "MP3 Settings", "OGG Settings", "WAV Settings", "RAW and WMA Format",
                     "Recording Source", "Schedule Settings", "Automatic Recording", "Hot Key Settings", "About"}));

    Dialog().lbl_webClick();
    // The web label opens kWebPage through Dialogs.OpenUrl.
    EXPECT_EQ(log.With("Dialogs.OpenUrl"), QStringList{"Dialogs.OpenUrl(\"" + kWebPage + "\")"});
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog inside the main window's logic: start-up loads it, the
// skin's command objects reach it, and a recording saves what it holds.
#include "recording/RecordingSession.h"
#include "settings/SettingsDialog.h"
#include "tests/support/FullSettingsStore.h"
#include "tests/support/MainWindowFixture.h"

#include <QSignalSpy>

namespace {

class SettingsDialogWiringTest : public MainWindowFixture {
protected:
    SettingsDialog& Dialog() { return Main().SetDialog(); }
    // Start-up with this settings file.
    void StartWith(const QByteArray& ini)
    {
        dir.Write("troviRecord.ini", ini);
        Main().FormShow();
        log.Clear();
    }
    // The "set" button shows the dialog, its close box closes it.
    void Show() { setWindow.widget.show(); }
    void CloseBox() { setWindow.widget.close(); }
    QByteArray Ini() const { return dir.Read("troviRecord.ini"); }
    SettingsIni Store() const { return SettingsIni(settingsPath()); }
};

TEST_F(SettingsDialogWiringTest, DefaultThenCancelLeavesTheStoreAndShowsItAgain)
{
    StartWith(kFullStore);
    const QByteArray before = Ini();
    Show();
    skin->Click("default");

    // The format and name controls are back at the factory values...
    EXPECT_EQ(setWindow.cb_mp3_bitrate_.index, 11);
    EXPECT_FALSE(setWindow.cb_vbr_.checked || setWindow.cb_mp3_vbr_.enabled);
    EXPECT_TRUE(setWindow.rb_cdquality_.checked && !setWindow.rb_custom_.checked && !setWindow.cb_wav_bit_.enabled);
    EXPECT_EQ(setWindow.cb_wma_.index, 9);
    EXPECT_EQ(setWindow.cb_rawb_.index, 5);
    EXPECT_TRUE(setWindow.cb_ogg_quality_.checked && setWindow.ud_ogg_quality_.enabled
                && !setWindow.cb_ogg_minbit_.enabled);
    EXPECT_EQ(setWindow.ud_ogg_quality_.position, 300);
    EXPECT_TRUE(setWindow.rb_time_.checked && !setWindow.rb_cust_.checked);
    EXPECT_EQ(setWindow.cb_format_.index, 0);
    // ...the folder, the schedule and the hot keys are not, nothing is saved.
    EXPECT_EQ(setWindow.ed_dir_.text, "/srv/takes");
    EXPECT_EQ(Dialog().ScheduleMode(), 2);
    EXPECT_TRUE(setWindow.RadioButton3_.checked);
    EXPECT_EQ(setWindow.ComboBox1_.index, 0);
    EXPECT_EQ(Ini(), before);

    skin->Click("cancel");
    EXPECT_FALSE(setWindow.widget.isVisible());
    EXPECT_EQ(Ini(), before);
    // The cancelled defaults are gone at once: a recording started now saves
    // what the user had stored.
    EXPECT_EQ(setWindow.cb_mp3_bitrate_.index, 7);
    EXPECT_EQ(setWindow.cb_format_.index, 3);
    Main().Recording().StartRecording();
    EXPECT_EQ(Store().LoadInt("mp3", "bitrate", -1), 7);
    EXPECT_EQ(Store().LoadInt("output", "format", -1), 3);
    EXPECT_TRUE(Store().LoadFlag("output", "name", false));

    // The next show displays the stored values too.
    Main().Recording().StopRecording();
    Show();
    EXPECT_EQ(setWindow.cb_wma_.index, 40);
}

TEST_F(SettingsDialogWiringTest, TheScheduleModeIsTheStoredOneFromStartUp)
{
    dir.Write("troviRecord.ini", "[autorec]\nformat=1\n[mp3]\nbitrate=7\n");
    QSignalSpy modes(&Dialog(), &SettingsDialog::ScheduleModeChanged);
    Main().FormShow();
    // Active without the dialog ever shown; the controls hold the store.
    EXPECT_EQ(Dialog().ScheduleMode(), 1);
    EXPECT_FALSE(setWindow.widget.isVisible());
    EXPECT_EQ(setWindow.cb_mp3_bitrate_.index, 7);
    EXPECT_TRUE(setWindow.Begintime_.enabled && !setWindow.date_time_.enabled);

    Show();
    Dialog().RadioButton3Click();
    CloseBox();
    Show();
    Dialog().RadioButton1Click();
    skin->Click("ok");
    QList<int> seen;
    for (const QList<QVariant>& signal : modes)
        seen << signal.at(0).toInt();
    // Start-up, the show, the button, the cancelled edit put back, the show,
    // the button, "ok".
    EXPECT_EQ(seen, (QList<int>{1, 1, 2, 1, 1, 0, 0}));
    EXPECT_EQ(Store().LoadInt("autorec", "format", -1), 0);
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The real program, end to end, through its settings dialog: a user opens
// it with the gear, picks a format on its pages, presses "ok" and records a
// tone played into the private sound server; ffprobe judges the file. And a
// stored daily schedule records on its own, the dialog never shown.
#include "app/VorelApplication.h"
#include "program/RecorderProgram.h"
#include "settings/OutputDirectory.h"
#include "settings/SettingsDialog.h"
#include "settings/SettingsIni.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/support/HomeIn.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace e2e;

// Counts the times a window is shown.
class ShowCounter : public QObject {
public:
    int shows = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        shows += event->type() == QEvent::Show;
        return false;
    }
};

bool WaitFor(const std::function<bool()>& done, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(20);
    return done();
}

// The program on a fresh settings file, with a tone playing into the sink
// whose monitor the program records from.
class SettingsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString tone = dir.Path("tone.wav");
        RunTool(
            "ffmpeg",
            {"-v", "error", "-f", "lavfi", "-i", "sine=frequency=1000:duration=60", "-ac", "2", "-ar", "44100", tone});
        ASSERT_TRUE(QFile::exists(tone));
        // A low-latency player keeps the null sink rendering in real time.
        player.start("paplay", {"--device=vsink", "--latency-msec=20", tone});
        ASSERT_TRUE(player.waitForStarted());
        QTest::qWait(2500);
    }
    void TearDown() override
    {
        player.kill();
        player.waitForFinished();
    }
    void Start(const QByteArray& ini)
    {
        dir.Write("troviRecord.ini", "[output]\ndir=" + dir.Path("out").toUtf8() + "\n" + ini);
        program =
            std::make_unique<RecorderProgram>(dir.Path("troviRecord.ini"), QStringLiteral(VOREL_SKIN_FILE), &dialogs);
        program->Install(*qobject_cast<VorelApplication*>(QCoreApplication::instance()));
        program->Show();
        QTest::qWait(300); // start-up runs from the event loop
        ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();
    }

    SettingsWindow& Dialog() { return program->SettingsWindowWidget(); }
    template <class W>
    W* Control(const char* name)
    {
        W* control = Dialog().findChild<W*>(QLatin1String(name));
        EXPECT_TRUE(control) << name;
        return control;
    }
    // The gear, as the user clicks it.
    void OpenDialog()
    {
        Click(*program, program->MainWindowWidget(), "set");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dialog()));
    }
    void Page(const char* node)
    {
        auto* tv = Control<QTreeWidget>("tv");
        const QList<QTreeWidgetItem*> found = tv->findItems(QLatin1String(node), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << node;
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, tv->visualItemRect(found.front()).center());
    }
    // Picks a row of a list by typing its start, as the keyboard does; a
    // typed text is taken as the field is left (Enter would also confirm
    // the whole dialog).
    void Pick(const char* list, const char* typed, const char* expected)
    {
        auto* box = Control<QComboBox>(list);
        box->setFocus();
        if (box->isEditable()) {
            box->lineEdit()->selectAll();
            QTest::keyClicks(box->lineEdit(), QLatin1String(typed));
            QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
        } else {
            QTest::keyClicks(box, QLatin1String(typed));
        }
        EXPECT_EQ(box->currentText(), QLatin1String(expected)) << list;
        QTest::qWait(1100); // the list's type-ahead forgets after a second
    }
    void PressOk()
    {
        Click(*program, Dialog(), "ok");
        ASSERT_TRUE(WaitFor([this] { return !Dialog().isVisible(); }, 2000));
        ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();
    }
    // Records for a while with the record and stop keys of the main window.
    QString Record(int milliseconds)
    {
        Click(*program, program->MainWindowWidget(), "recorder");
        EXPECT_TRUE(program->Main().State().IsRecording);
        QTest::qWait(milliseconds);
        Click(*program, program->MainWindowWidget(), "stop");
        EXPECT_FALSE(program->Main().State().IsRecording);
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();
        return program->Main().State().RecordFileName;
    }
    static QByteArray Probe(const QString& file)
    {
        QByteArray out;
        const QString errors =
            RunTool("ffprobe",
                    {"-v", "error", "-show_entries",
                     "stream=codec_name,sample_rate,channels,bit_rate,bits_per_sample:format=duration", "-of",
                     "default=noprint_wrappers=1", file},
                    &out);
        return out + errors.toUtf8();
    }

    TempDir dir;
    QProcess player;
    ScriptedDialogs dialogs;
    std::unique_ptr<RecorderProgram> program;
};

TEST_F(SettingsEndToEnd, Mp3At64KbitMono22050)
{
    Start("");
    OpenDialog();
    Page("MP3");
    Pick("cb_mp3_bitrate", "64", "64 Kbps");
    Pick("cb_mp3_channel", "mono", "Mono");
    Pick("cb_mp3_frequency", "22", "22050 Hz");
    PressOk();
    SettingsIni store(dir.Path("troviRecord.ini"));
    EXPECT_EQ(store.LoadInt("mp3", "bitrate", -1), 7);
    EXPECT_EQ(store.LoadInt("mp3", "channel", -1), 0);
    EXPECT_EQ(store.LoadInt("mp3", "frequency", -1), 5);

    const QString file = Record(3000);
    ASSERT_TRUE(file.endsWith(".mp3")) << file.toStdString();
    const QByteArray probe = Probe(file);
    EXPECT_TRUE(probe.contains("codec_name=mp3")) << probe.toStdString();
    EXPECT_TRUE(probe.contains("sample_rate=22050")) << probe.toStdString();
    EXPECT_TRUE(probe.contains("channels=1")) << probe.toStdString();
    EXPECT_TRUE(probe.contains("bit_rate=64000")) << probe.toStdString();
}

// The keyboard alone: Escape forgets the dialog's edits and Enter keeps
// them, as Cancel and OK do.
TEST_F(SettingsEndToEnd, EscapeForgetsAndEnterKeepsTheEdits)
{
    Start("");
    OpenDialog();
    Page("MP3");
    Pick("cb_mp3_bitrate", "64", "64 Kbps");
    QTest::keyClick(Dialog().windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([this] { return !Dialog().isVisible(); }, 2000));
    EXPECT_EQ(SettingsIni(dir.Path("troviRecord.ini")).LoadInt("mp3", "bitrate", -1), -1);

    OpenDialog();
    Page("MP3");
    EXPECT_NE(Control<QComboBox>("cb_mp3_bitrate")->currentText(), "64 Kbps") << "the edit was forgotten";
    Pick("cb_mp3_bitrate", "64", "64 Kbps");
    QTest::keyClick(Dialog().windowHandle(), Qt::Key_Return);
    ASSERT_TRUE(WaitFor([this] { return !Dialog().isVisible(); }, 2000));
    EXPECT_EQ(SettingsIni(dir.Path("troviRecord.ini")).LoadInt("mp3", "bitrate", -1), 7);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();
}

TEST_F(SettingsEndToEnd, WavInACustomFormat)
{
    Start("");
    OpenDialog();
    Page("WAV");
    QTest::mouseClick(Control<QRadioButton>("rb_custom"), Qt::LeftButton);
    ASSERT_TRUE(Control<QComboBox>("cb_wav_frequency")->isEnabled());
    Pick("cb_wav_frequency", "8", "8000 Hz");
    Pick("cb_wav_bit", "8", "8 bps");
    Pick("cb_wav_channel", "M", "Mono");
    Page("Output Format");
    Pick("cb_format", "W", "WAV File (*.wav)");
    PressOk();

    const QString file = Record(2000);
    ASSERT_TRUE(file.endsWith(".wav")) << file.toStdString();
    const QByteArray probe = Probe(file);
    EXPECT_TRUE(probe.contains("sample_rate=8000")) << probe.toStdString();
    EXPECT_TRUE(probe.contains("channels=1")) << probe.toStdString();
    EXPECT_TRUE(probe.contains("bits_per_sample=8")) << probe.toStdString();
}

TEST_F(SettingsEndToEnd, OggWithAManagedBitrate)
{
    Start("");
    OpenDialog();
    Page("OGG");
    QTest::mouseClick(Control<QCheckBox>("cb_ogg_quality"), Qt::LeftButton);
    ASSERT_TRUE(Control<QComboBox>("cb_ogg_minbit")->isEnabled());
    Pick("cb_ogg_minbit", "96", "96 Kbps");
    Pick("cb_ogg_maxbit", "160", "160 Kbps");
    Page("Output Format");
    Pick("cb_format", "O", "OGG File (*.ogg)");
    PressOk();

    const QString file = Record(3000);
    ASSERT_TRUE(file.endsWith(".OGG")) << file.toStdString();
    const QByteArray probe = Probe(file);
    EXPECT_TRUE(probe.contains("codec_name=vorbis")) << probe.toStdString();
    EXPECT_TRUE(probe.contains("sample_rate=44100")) << probe.toStdString();
    EXPECT_TRUE(probe.contains("channels=2")) << probe.toStdString();
    // The nominal bitrate is the minimum chosen.
    EXPECT_TRUE(probe.contains("bit_rate=96000")) << probe.toStdString();
}

TEST_F(SettingsEndToEnd, AStoredDailyScheduleRecordsWithoutTheDialog)
{
    // Begin a few seconds from now, end a few seconds later.
    const QDateTime now = QDateTime::currentDateTime();
    {
        SettingsIni store(dir.Path("troviRecord.ini"));
        store.SaveInt("autorec", "format", 1);
        store.SaveTime("autorec", "begintime", now.addSecs(4));
        store.SaveTime("autorec", "endtime", now.addSecs(8));
    }
    const QByteArray schedule = dir.Read("troviRecord.ini");
    Start(schedule);
    ShowCounter dialogShows;
    Dialog().installEventFilter(&dialogShows);
    EXPECT_EQ(program->Main().SetDialog().ScheduleMode(), 1);
    // The window says a schedule is set and when it begins, to the eye and
    // to a screen reader (the badge's text is its tooltip and its name).
    const SkinObjectRef badge = program->Main()
                                    .OwnComponents()
                                    .Skin1->WindowObject(&program->MainWindowWidget())
                                    ->FindChild(QStringLiteral("rec_scheduled"));
    ASSERT_TRUE(badge);
    EXPECT_TRUE(QueryView<SkinControlView>(badge)->IsVisible());
    const QString told = QueryView<SkinTextView>(badge)->GetText();
    EXPECT_TRUE(told.startsWith("Scheduled: the next recording begins ")) << told.toStdString();
    EXPECT_TRUE(told.endsWith(now.addSecs(4).time().toString("HH:mm:ss"))) << told.toStdString();

    ASSERT_TRUE(WaitFor([this] { return program->Main().State().IsRecording; }, 10000)) << "the begin time passed";
    const QDateTime began = QDateTime::currentDateTime();
    ASSERT_TRUE(WaitFor([this] { return !program->Main().State().IsRecording; }, 10000)) << "the end time passed";
    const qint64 recordedMs = began.msecsTo(QDateTime::currentDateTime());
    Dialog().removeEventFilter(&dialogShows);
    EXPECT_EQ(dialogShows.shows, 0);
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();
    std::printf("scheduled recording ran %.1f s\n", recordedMs / 1000.0);

    const QString file = program->Main().State().RecordFileName;
    ASSERT_TRUE(file.startsWith(dir.Path("out"))) << file.toStdString();
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    const QByteArray probe = Probe(file);
    EXPECT_TRUE(probe.contains("codec_name=mp3")) << probe.toStdString();
    // Begin and end are four seconds apart; the file holds about that.
    const int at = probe.indexOf("duration=");
    ASSERT_GE(at, 0) << probe.toStdString();
    const double seconds = probe.mid(at + 9).split('\n').front().toDouble();
    EXPECT_NEAR(seconds, 4.0, 1.0) << probe.toStdString();
    // The schedule is still the stored one.
    EXPECT_EQ(SettingsIni(dir.Path("troviRecord.ini")).LoadInt("autorec", "format", -1), 1);
}

// A settings file that cannot be settings at all: a folder in its place,
// or fifty megabytes of garbage. Start-up says so once; the record key
// records at once with the defaults (MP3 into the default folder) and says
// that plainly; a damaged file is kept aside, byte for byte, not lost.
TEST_F(SettingsEndToEnd, ASettingsFileThatCannotBeReadRecordsWithTheDefaultsAndSaysSo)
{
    QByteArray garbage(50 * 1000 * 1000, '\0');
    quint32 seed = 12345;
    for (char& byte : garbage) {
        seed = seed * 1664525u + 1013904223u;
        byte = "[]=\nabcdefghijklmnopqrstuvwxyz0123456789 "[(seed >> 16) % 41];
    }
    const struct {
        const char* what;
        bool folder;
        QString startNotice; // the part of the start-up message after the file's name
        QString recordNotice;
    } cases[] = {
        {"a folder", true, " cannot be read (it is a folder); the defaults are used.",
         " cannot be read (it is a folder); recording with the defaults: MP3 into %1.\nUnable to write to "
         "troviRecord.ini"},
        {"fifty megabytes of garbage", false,
         " cannot be read (it is damaged: 50000000 bytes, more than any settings file holds); the defaults are "
         "used. It is left as it is until the settings are next saved (OK in the settings window, or the next "
         "recording); it is then kept as troviRecord.ini.damaged.",
         ""},
    };
    for (const auto& c : cases) {
        TempDir home;
        HomeIn in(home.Path("home"));
        const QString settings = home.Path("troviRecord.ini");
        if (c.folder)
            ASSERT_TRUE(QDir().mkpath(settings));
        else
            home.Write("troviRecord.ini", garbage);
        dialogs.messages.clear();
        program = std::make_unique<RecorderProgram>(settings, QStringLiteral(VOREL_SKIN_FILE), &dialogs);
        program->Install(*qobject_cast<VorelApplication*>(QCoreApplication::instance()));
        program->Show();
        QTest::qWait(300);
        EXPECT_EQ(dialogs.messages, QStringList{"The settings file " + settings + c.startNotice}) << c.what;

        dialogs.messages.clear();
        Click(*program, program->MainWindowWidget(), "recorder");
        EXPECT_TRUE(program->Main().State().IsRecording) << c.what;
        const QString defaults = DefaultOutputDirectory();
        EXPECT_EQ(dialogs.messages,
                  c.recordNotice.isEmpty()
                      ? QStringList{}
                      : QStringList{"The settings file " + settings + c.recordNotice.arg(defaults)})
            << c.what;
        QTest::qWait(2000);
        Click(*program, program->MainWindowWidget(), "stop");
        const QString file = program->Main().State().RecordFileName;
        EXPECT_TRUE(file.startsWith(home.Path("home/Music/Di Varidave/")) && file.endsWith(".mp3"))
            << file.toStdString();
        const QByteArray probe = Probe(file);
        EXPECT_TRUE(probe.contains("codec_name=mp3")) << c.what << ": " << probe.toStdString();
        if (!c.folder) {
            EXPECT_EQ(home.Read("troviRecord.ini.damaged"), garbage) << "kept aside, byte for byte";
            EXPECT_LT(QFileInfo(settings).size(), 4096) << "a fresh settings file";
        }
        program.reset();
    }
}

} // namespace

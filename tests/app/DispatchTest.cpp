// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandDispatch.h"
#include "app/HotKeyFilter.h"
#include "engine/OperationError.h"
#include "playback/PlaybackSession.h"
#include "recording/RecordingSchedule.h"
#include "recording/RecordingSession.h"
#include "settings/SettingsDialog.h"
#include "tests/support/MainWindowFixture.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTest>

namespace {

// Every operation reachable from a command, recorded by name.
class DispatchTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // Stored before start-up, so the dialog holds it: every recording
        // saves the dialog first. WAV, so that a save of the dialog's
        // format list shows.
        Store("[output]\nformat=1\ndir=" + dir.Path("out").toUtf8() + "\n");
        Main().FormShow();
        dialogs.openFileNames = {"/music/added.ogg"};
        SeedList();
        log.Clear();
        Effects();
    }
    // Writes the settings file; the dialog's saves are measured against it.
    void Store(const QByteArray& ini)
    {
        m_stored = ini;
        dir.Write("troviRecord.ini", ini);
    }
    // Two entries, the first selected.
    void SeedList()
    {
        entries.Clear();
        entries.AddItem({"a.mp3", "00:00:01", "01-01-2026", "/music/a.mp3"});
        entries.AddItem({"b.mp3", "00:00:02", "01-01-2026", "/music/b.mp3"});
        entries.SetSelected(0, true);
        m_entryCount = entries.Count();
    }
    // What a command did: the dialog saved (the store changed; it is put
    // back) or reset (its format list went from OGG to MP3), then the
    // component calls that show a recording or a playback started, paused or
    // stopped, the open dialog, messages, and a change of the list's entry
    // count. The format list is set to OGG for the next one.
    QStringList Effects()
    {
        QStringList out;
        if (dir.Read("troviRecord.ini") != m_stored) {
            out << "ApplySettings";
            dir.Write("troviRecord.ini", m_stored);
        }
        if (setWindow.cb_format_.index == 0)
            out << "ResetSettings";
        setWindow.cb_format_.index = 3;
        for (const QString& e : log.Entries()) {
            if (e.startsWith("Dialogs.GetOpenFileNames"))
                out << "Dialogs.GetOpenFileNames in " + dialogs.openedIn;
            else if (e == "AudioRecord1.StartCapture()" || e == "AudioRecord1.StopCapture()" || e.startsWith("Dialogs.")
                     || e.startsWith("AudioPlayer21.SetMute") || e == "AudioPlayer21.StopPlayback()"
                     || e == "AudioPlayer21.StartPlayback()")
                out << e;
        }
        if (entries.Count() != m_entryCount)
            out << QStringLiteral("list: %1 entries").arg(entries.Count());
        m_entryCount = entries.Count();
        log.Clear();
        return out;
    }
    QByteArray m_stored;
    int m_entryCount = 0;
    void SetState(bool recording, bool recordPaused, bool playing, bool playPaused)
    {
        MainWindowState& s = Main().State();
        s.IsRecording = recording;
        s.RecordPaused = recordPaused;
        s.IsPlaying = playing;
        s.PlayPaused = playPaused;
    }
};

TEST_F(DispatchTest, ClicksRunTheirRowsWithTheirGuards)
{
    struct Case {
        const char* what;
        const char* name;
        bool recording, recordPaused, playing, playPaused;
        QStringList effects;
    } const cases[] = {
        {"pause with nothing open", "pause", false, false, false, false, {}},
        {"pause while playing", "pause", false, false, true, false, {"AudioPlayer21.StopPlayback()"}},
        {"pause while playback is paused", "pause", false, false, true, true, {"AudioPlayer21.StartPlayback()"}},
        {"pause while recording", "pause", true, false, false, false, {"AudioRecord1.StopCapture()"}},
        {"recordpause while recording", "recordpause", true, false, false, false, {"AudioRecord1.StopCapture()"}},
        {"recordpause while playing", "recordpause", false, false, true, false, {"AudioPlayer21.StopPlayback()"}},
        {"stop while recording", "stop", true, false, false, false, {"AudioRecord1.StopCapture()", "list: 3 entries"}},
        {"recordstop with nothing open", "recordstop", false, false, false, false, {}},
        {"stop while playing", "stop", false, false, true, false, {"AudioPlayer21.StopPlayback()"}},
        {"add",
         "add",
         false,
         false,
         false,
         false,
         {"Dialogs.GetOpenFileNames in " + dir.Path("out"), "list: 3 entries"}},
        {"add while playing",
         "add",
         false,
         false,
         true,
         false,
         {"Dialogs.ShowInformation(\"Please stop playing first.\")"}},
        {"list_add",
         "list_add",
         false,
         false,
         false,
         false,
         {"Dialogs.GetOpenFileNames in " + dir.Path("out"), "list: 3 entries"}},
        {"list_add while playing", "list_add", false, false, true, false, {}},
        {"play", "play", false, false, false, false, {"AudioPlayer21.StartPlayback()"}},
        {"play while recording",
         "play",
         true,
         false,
         false,
         false,
         {"Dialogs.ShowInformation(\"Please stop recording first.\")"}},
        {"clear while playing",
         "clear",
         false,
         false,
         true,
         false,
         {"Dialogs.ShowInformation(\"Please stop playing first.\")"}},
        {"clear while recording", "clear", true, false, false, false, {"list: 0 entries"}},
        {"del while playing",
         "del",
         false,
         false,
         true,
         false,
         {"Dialogs.ShowInformation(\"Please stop playing first.\")"}},
        {"del", "del", false, false, false, false, {"list: 1 entries"}},
        {"next before any playback plays entry 1",
         "next",
         false,
         false,
         false,
         false,
         {"AudioPlayer21.StartPlayback()"}},
        {"back before any playback", "back", false, false, false, false, {}},
        {"default", "default", false, false, false, false, {"ResetSettings"}},
        {"ok", "ok", false, false, false, false, {"ApplySettings"}},
        {"spb1 turns the sound on", "spb1", false, false, false, false, {"AudioPlayer21.SetMute(false)"}},
        {"spb2 turns it off", "spb2", false, false, false, false, {"AudioPlayer21.SetMute(true)"}},
        {"names are case-sensitive", "Play", false, false, false, false, {}},
        {"engine's own objects", "min", false, false, false, false, {}},
        {"sliders act on release only", "play_bar", false, false, false, false, {}},
    };
    for (const Case& c : cases) {
        SeedList();
        Main().State().PlayItemIndex = 0;
        SetState(c.recording, c.recordPaused, c.playing, c.playPaused);
        if (c.recording)
            Main().State().RecordFileName = dir.Path("x.mp3");
        skin->Click(c.name);
        EXPECT_EQ(Effects(), c.effects) << c.what;
        SetState(false, false, false, false);
    }
}

// A settings file that cannot be written is reported where it is written
// (the tag window's OK, the dialog's "ok", a hot key picked) and stops
// nothing: the recording or playback that runs goes on, and the window
// stays open with what the user typed.
TEST_F(DispatchTest, AFailedSettingsWriteStopsNothing)
{
    const QString unwritable = "Unable to write to troviRecord.ini";
    for (const bool recording : {true, false}) {
        SetState(false, false, false, false);
        if (recording)
            Main().Recording().StartRecording();
        else
            Main().Playback().StartPlaying();
        ASSERT_TRUE(recording ? Main().State().IsRecording : Main().State().IsPlaying);
        // A settings path that is a directory can be written by nobody.
        QFile::remove(settingsPath());
        ASSERT_TRUE(QDir().mkpath(settingsPath()));
        dialogs.messages.clear();

        skin->Click("tag");
        tagWindow.title.text = "Evening take";
        EXPECT_NO_THROW(skin->Click("id3ok"));
        EXPECT_TRUE(tagWindow.widget.isVisible());
        EXPECT_EQ(tagWindow.title.text, "Evening take");
        tagWindow.widget.close();

        setWindow.widget.show();
        EXPECT_NO_THROW(skin->Click("ok"));
        EXPECT_TRUE(setWindow.widget.isVisible());
        setWindow.ComboBox2_.index = 3;
        EXPECT_NO_THROW(Main().SetDialog().ComboBox2Change());
        setWindow.widget.close();

        EXPECT_EQ(dialogs.messages, QStringList({unwritable, unwritable, unwritable})) << recording;
        EXPECT_EQ(Main().State().IsRecording, recording);
        EXPECT_EQ(Main().State().IsPlaying, !recording);
        Main().Recording().StopRecording();
        Main().Playback().StopPlaying();
        ASSERT_TRUE(QDir().rmdir(settingsPath()));
        Store(m_stored);
    }
}

TEST_F(DispatchTest, TagWindowOkSavesAndCancelDiscards)
{
    skin->Click("tag");
    ASSERT_TRUE(tagWindow.widget.isVisible());
    EXPECT_EQ(tagWindow.title.text, "unknown title");
    tagWindow.title.text = "Morning take";
    skin->Click("id3ok");
    EXPECT_FALSE(tagWindow.widget.isVisible());
    EXPECT_FALSE(Main().State().TagWindowOpen);
    EXPECT_EQ(Main().Settings().LoadText(keys::InfoTitle, {}), "Morning take");

    skin->Click("tag");
    tagWindow.title.text = "Not kept";
    skin->Click("id3cancel");
    EXPECT_FALSE(tagWindow.widget.isVisible());
    EXPECT_EQ(Main().Settings().LoadText(keys::InfoTitle, {}), "Morning take");
}

TEST_F(DispatchTest, SoundSwitchImagesFollowTheMute)
{
    skin->Click("spb2");
    EXPECT_TRUE(Object("spb1")->visible);
    EXPECT_FALSE(Object("spb2")->visible);
    skin->Click("spb1");
    EXPECT_FALSE(Object("spb1")->visible);
    EXPECT_TRUE(Object("spb2")->visible);
}

TEST_F(DispatchTest, WindowCommandsToggleTheirWindows)
{
    skin->Click("list");
    EXPECT_TRUE(listWidget.isVisible());
    EXPECT_TRUE(Main().State().ListWindowOpen);
    skin->Click("relist");
    EXPECT_FALSE(listWidget.isVisible());
    EXPECT_FALSE(Main().State().ListWindowOpen);

    skin->Click("set");
    EXPECT_TRUE(setWindow.widget.isVisible());
    EXPECT_TRUE(Main().State().SettingsWindowOpen);
    skin->Click("cancel");
    EXPECT_FALSE(setWindow.widget.isVisible());

    // Never while anything records, plays or is paused, and silently.
    for (auto flag : {&MainWindowState::IsRecording, &MainWindowState::IsPlaying, &MainWindowState::RecordPaused,
                      &MainWindowState::PlayPaused}) {
        Main().State().*flag = true;
        skin->Click("set");
        EXPECT_FALSE(setWindow.widget.isVisible());
        Main().State().*flag = false;
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());

    skin->Click("web");
    skin->Click("help");
    EXPECT_EQ(log.With("Dialogs.OpenUrl").size(), 2);
}

TEST_F(DispatchTest, HotKeysAreReadFromTheStoreAtEachPress)
{
    struct Case {
        const char* what;
        QByteArray hot;
        int pressed;
        QStringList effects;
    } const cases[] = {
        {"default F8 plays", "", 7, {"AudioPlayer21.StartPlayback()"}},
        {"F1 is nothing by default", "", 0, {}},
        {"changed play key", "[hot]\nplay=0\n", 0, {"AudioPlayer21.StartPlayback()"}},
        {"the old key no longer plays", "[hot]\nplay=0\n", 7, {}},
        {"-1 is no key (not the key after F12)", "[hot]\nplay=-1\nrec=-1\npause=-1\nstop=-1\n", -1, {}},
        {"stop runs both stops without a check", "", 9, {"AudioRecord1.StopCapture()", "AudioPlayer21.StopPlayback()"}},
        // Play starts, then the pause key pauses what just started.
        {"shared play and pause keys both act",
         "[hot]\npause=7\n",
         7,
         {"AudioPlayer21.StartPlayback()", "AudioPlayer21.StopPlayback()"}},
    };
    for (const Case& c : cases) {
        Store(c.hot);
        Main().Playback().StopPlaying();
        Effects();
        Main().Dispatch().HotKey(c.pressed);
        EXPECT_EQ(Effects(), c.effects) << c.what;
    }
    Main().Playback().StopPlaying();

    // Same key for record and stop: one press starts and stops.
    Store("[hot]\nstop=6\n");
    Effects();
    Main().Dispatch().HotKey(6);
    EXPECT_EQ(Effects(),
              QStringList({"ApplySettings", "AudioRecord1.StartCapture()", "AudioRecord1.StopCapture()",
                           "AudioPlayer21.StopPlayback()", "list: 3 entries"}));
    EXPECT_FALSE(Main().State().IsRecording);
}

// The marker key (F6 by default) and the "mark" command mark only while a
// recording runs; a key that also runs one of the four keeps that meaning
// alone. What was marked is read from the recording's CUE sheet.
TEST_F(DispatchTest, TheMarkerKeyMarksWhileRecordingAndNothingElse)
{
    const auto markers = [this] {
        const QString sheet = QFileInfo(Main().State().RecordFileName).path() + "/"
            + QFileInfo(Main().State().RecordFileName).completeBaseName() + ".cue";
        QFile file(sheet);
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count("INDEX 01")) - 1 : 0;
    };
    const QByteArray output = "[output]\nformat=1\ndir=" + dir.Path("out").toUtf8() + "\n";
    Store(output);
    Main().Dispatch().HotKey(5);
    Main().Dispatch().Execute("mark");
    EXPECT_TRUE(QDir(dir.Path("out")).entryList({"*.cue"}).isEmpty()) << "idle: nothing";

    Main().Dispatch().HotKey(6);
    ASSERT_TRUE(Main().State().IsRecording);
    Main().Dispatch().HotKey(5);
    EXPECT_EQ(markers(), 1);
    Main().Dispatch().Execute("mark");
    EXPECT_EQ(markers(), 2);
    Main().Dispatch().HotKey(8); // paused
    Main().Dispatch().HotKey(5);
    EXPECT_EQ(markers(), 2) << "paused: nothing";
    Main().Dispatch().HotKey(8);
    Store(output + "[hot]\nmark=6\n");
    Main().Dispatch().HotKey(6);
    EXPECT_EQ(markers(), 2) << "the record key's press does not mark";
    Store(output + "[hot]\nmark=2\n");
    Main().Dispatch().HotKey(2);
    EXPECT_EQ(markers(), 3) << "another key, read at the press";
    Main().Dispatch().HotKey(9);
    EXPECT_FALSE(Main().State().IsRecording);
}

TEST_F(DispatchTest, KeyPressesReachTheHotKeysOncePerPhysicalPress)
{
    QList<int> seen;
    HotKeyFilter filter([&](int index) { seen << index; });
    qApp->installEventFilter(&filter);
    QWidget window;
    QWidget* child = new QWidget(&window);
    child->setFocusPolicy(Qt::StrongFocus);
    window.show();
    child->setFocus();

    QTest::keyPress(window.windowHandle(), Qt::Key_F8);
    QTest::keyRelease(window.windowHandle(), Qt::Key_F8);
    // Auto-repeat of a held key: one action only.
    QTest::keyPress(window.windowHandle(), Qt::Key_F9);
    QTest::sendKeyEvent(QTest::Press, window.windowHandle(), Qt::Key_F9, QString(), Qt::NoModifier);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(window.windowHandle(), &repeat);
    // Not a function key.
    QTest::keyPress(window.windowHandle(), Qt::Key_A);
    EXPECT_EQ(seen, (QList<int>{7, 8, 8}));

    // While a modal box waits for its answer, neither in it nor behind it.
    QDialog box;
    box.setModal(true);
    box.show();
    QTest::keyClick(window.windowHandle(), Qt::Key_F7);
    QTest::keyClick(box.windowHandle(), Qt::Key_F7);
    box.close();
    QTest::keyClick(window.windowHandle(), Qt::Key_F10);
    qApp->removeEventFilter(&filter);
    EXPECT_EQ(seen, (QList<int>{7, 8, 8, 9}));
}

QDateTime At(const char* time, QDate date)
{
    return QDateTime(date, QTime::fromString(QString::fromLatin1(time), "HH:mm:ss"));
}

// The schedule reads the settings dialog's mode and pickers, and every
// message the hook sees checks it, after the hot keys.
TEST_F(DispatchTest, EveryMessageChecksTheDialogsScheduleAfterTheHotKeys)
{
    const QDate day(2026, 12, 24);
    setWindow.Begintime_.value = At("08:00:00", QDate(2000, 1, 1));
    setWindow.endtime_.value = At("08:30:00", QDate(2000, 1, 1));
    setWindow.date_time_.value = At("00:00:00", day);
    Main().SetDialog().RadioButton3Click();
    Main().Dispatch().ApplicationEvents1Message(std::nullopt, At("08:00:00", day.addDays(-1)));
    EXPECT_TRUE(Effects().isEmpty());
    // The play key runs first, so the schedule's start finds playback open.
    Main().Dispatch().ApplicationEvents1Message(7, At("08:00:00", day));
    EXPECT_EQ(Effects(),
              QStringList({"ApplySettings", "AudioPlayer21.StartPlayback()",
                           "Dialogs.ShowInformation(\"Please stop playing first.\")"}));
    Main().Playback().StopPlaying();
    Effects();

    Main().SetDialog().RadioButton2Click();
    Main().Dispatch().ApplicationEvents1Message(std::nullopt, At("08:00:00", day.addDays(1)));
    EXPECT_EQ(Effects(), QStringList({"ApplySettings", "AudioRecord1.StartCapture()"}));
    Main().Dispatch().ApplicationEvents1Message(std::nullopt, At("08:30:00", day.addDays(1)));
    EXPECT_EQ(Effects(), QStringList({"AudioRecord1.StopCapture()", "list: 3 entries"}));
}

} // namespace

namespace {

// Idle means idle: the schedule timer runs only while a schedule is active:
// start-up and each mode the dialog sets arm it or stop it, and each of its
// wake-ups checks the dialog's schedule at the second that has just begun.
TEST(ScheduleTimer, RunsOnlyWhileAScheduleIsActive)
{
    for (const int mode : {0, 1, 2, 3, -1}) {
        MainWindowRig rig;
        rig.dir.Write("troviRecord.ini", "[autorec]\nformat=" + QByteArray::number(mode) + "\n");
        rig.Main().FormShow();
        const bool active = mode == 1 || mode == 2;
        EXPECT_EQ(rig.Main().Schedule().IsArmed(), active) << mode;
        // The user turns the schedule off in the dialog.
        rig.Main().SetDialog().RadioButton1Click();
        EXPECT_FALSE(rig.Main().Schedule().IsArmed()) << mode;
        rig.Main().SetDialog().RadioButton2Click();
        EXPECT_TRUE(rig.Main().Schedule().IsArmed()) << mode;
    }

    // Active: each wake-up checks the second that has just begun.
    MainWindowRig rig;
    rig.dir.Write("troviRecord.ini", "[autorec]\nformat=1\n[output]\ndir=" + rig.dir.Path("out").toUtf8() + "\n");
    rig.Main().FormShow();
    rig.setWindow.Begintime_.value = QDateTime::currentDateTime().addSecs(1);
    rig.setWindow.endtime_.value = rig.setWindow.Begintime_.value.addSecs(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.Main().State().IsRecording; }, 2500));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !rig.Main().State().IsRecording; }, 2500));
}

} // namespace

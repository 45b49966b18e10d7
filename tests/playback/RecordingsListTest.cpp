// SPDX-License-Identifier: GPL-3.0-or-later
// The recordings list: a finished recording, files chosen in the open
// dialog (with the probe's failures), delete, clear and the double click.
#include "playback/RecordingsList.h"
#include "playback/ListEntries.h"
#include "playback/PlaybackSession.h"
#include "tests/support/PlaybackRig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// The fixture joins gtest with PlaybackRig; the members used unqualified below (entries, log,
// dialogs, fileProbe) come from that base.
class RecordingsListTest : public ::testing::Test, public PlaybackRig {
protected:
    // Appends `count` rows after any existing ones, named e0.wav, e1.wav and so on, each with a
    // one-second time, a fixed date and a path under /music. For example, Seed(3) on an empty list
    // fills rows 0 to 2.
    void Seed(int count)
    {
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("e%1.wav").arg(i);
            entries.AddItem({name, "00:00:01", "01-01-2026", "/music/" + name});
        }
    }
};

TEST_F(RecordingsListTest, AFinishedRecordingIsListedWithItsShownTimeAndSelectedAlone)
{
    // Two rows are seeded with row 0 selected. The recording is then added at row 2, and the old
    // selection must give way so that only row 2 is selected.
    Seed(2);
    entries.SetSelected(0, true);
    // Now is replaced so the date column is predictable. The expected text formats that same date
    // with the system locale's short format, so the check holds under any locale.
    List().Now = [] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); };
    MainWindowState& state = State();
    state.IsRecording = true; // still true while the recording is handed over
    // AddingRecording marks this call as the hand-over of a finished recording, so neither the
    // open dialog nor the probe may be called.
    state.AddingRecording = true;
    state.RecordFileName = "/rec/12-12--16;20;05.mp3";
    // The time column is copied from the s_time object's text, not read from the file.
    Object("s_time")->text = "00:12:34";
    List().AddListEntries();

    ASSERT_EQ(entries.Count(), 3);
    // The name column is the file name of RecordFileName and the last column is its full path.
    EXPECT_EQ(
        entries.rows[2].texts,
        QStringList({"12-12--16;20;05.mp3", "00:12:34",
                     QLocale::system().toString(QDate(2026, 3, 4), QLocale::ShortFormat), "/rec/12-12--16;20;05.mp3"}));
    EXPECT_EQ(entries.SelectedRows(), QList<int>{2});
    EXPECT_TRUE(log.With("Dialogs.").isEmpty());
    EXPECT_TRUE(log.With("AudioFileProbe.").isEmpty());
}

TEST_F(RecordingsListTest, ChosenFilesAreProbedByTheListsOwnReader)
{
    TempDir files;
    const QString good1 = files.Write("one.mp3", "x");
    // Nothing is written at this path, unlike the two good files.
    const QString bad = files.Path("broken.ogg");
    const QString good2 = files.Write("three.wav", "x");
    // Where the file system keeps a birth time it is the creation day.
    const QFileInfo info(good1);
    // The expected date follows the list's rule: the birth time where it is valid, otherwise the
    // last modification, in local time as dd-MM-yyyy.
    const QString madeToday =
        (info.birthTime().isValid() ? info.birthTime() : info.lastModified()).toLocalTime().toString("dd-MM-yyyy");
    ASSERT_FALSE(madeToday.isEmpty());

    // Each case sets what the dialog returns, which calls fail and the probed duration in
    // milliseconds. In the three-file case only the two good files are added, at rows 2 and 3, and
    // row 2 ends up selected. A cancel keeps row 0 selected, and a run where nothing is added
    // clears the selection.
    struct Case {
        const char* what;
        QStringList chosen;
        // Calls whose log text matches one of these are made to fail.
        std::set<QString> failing;
        qint64 duration;
        QStringList names; // entries added
        QStringList messages;
        int selected; // row selected afterwards, -1 none
    } const cases[] = {
        {"cancelled: nothing changes", {}, {}, 0, {}, {}, 0},
        {"three files, the second cannot be opened",
         {good1, bad, good2},
         {"AudioFileProbe.OpenForReading(\"" + bad},
         3723000,
         {"one.mp3", "three.wav"},
         {"Read " + bad + " error!!"},
         2},
        {"a duration that cannot be read",
         {good1},
         {"AudioFileProbe.GetDuration"},
         0,
         {},
         {"Read " + good1 + " error!!"},
         -1},
        {"every file fails", {bad}, {"AudioFileProbe.OpenForReading"}, 0, {}, {"Read " + bad + " error!!"}, -1},
    };
    for (const Case& c : cases) {
        // Each case starts again from two seeded rows, row 0 selected, and an empty log and
        // message list, so no case sees another's leftovers.
        entries.Clear();
        Seed(2);
        entries.SetSelected(0, true);
        dialogs.messages.clear();
        dialogs.openFileNames = c.chosen;
        fileProbe.duration = c.duration;
        log.failing = c.failing;
        log.Clear();
        List().AddListEntries();
        // Cleared so that the single-file add after the loop runs with no failing calls.
        log.failing.clear();

        // The dialog is opened exactly once per add, even when it is cancelled, with this filter
        // listing each supported extension.
        ASSERT_EQ(log.With("Dialogs.GetOpenFileNames").size(), 1) << c.what;
        EXPECT_EQ(log.With("Dialogs.GetOpenFileNames")[0],
                  "Dialogs.GetOpenFileNames(\"All Supported Files|*.mp3;*.wav;*.wma;*.ogg;*.raw|MP3 Files(*.mp3)|*.mp3|"
                  "WAV Files(*.wav)|*.wav|WMA Files(*.wma)|*.wma|OGG Files(*.ogg)|*.ogg|RAW files (*.raw)|*.raw\")");
        // mid(2) skips the two seeded names, so only the rows added by this case are compared.
        EXPECT_EQ(entries.Column(kNameColumn).mid(2), c.names) << c.what;
        EXPECT_EQ(dialogs.messages, c.messages) << c.what;
        EXPECT_EQ(entries.SelectedRows(), c.selected < 0 ? QList<int>{} : QList<int>{c.selected}) << c.what;
        // Every file the probe opened is closed again, and the playback's
        // reader is never touched.
        EXPECT_EQ(log.With("AudioFileProbe.CloseFile").size(), log.With("AudioFileProbe.OpenForReading").size())
            << c.what;
        EXPECT_FALSE(fileProbe.open) << c.what;
        EXPECT_TRUE(log.With("AudioFilepaly.").isEmpty()) << c.what;
    }

    // The columns of an added file: its time, its creation day, its path.
    entries.Clear();
    dialogs.openFileNames = {good1};
    // 3723999 ms is 3723 whole seconds, or 1 h 2 min 3 s, shown as 01:02:03. The leftover 999 ms
    // is dropped, not rounded up.
    fileProbe.duration = 3723999;
    List().AddListEntries();
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_EQ(entries.rows[0].texts, QStringList({"one.mp3", "01:02:03", madeToday, good1}));
}

TEST_F(RecordingsListTest, AFileWhoseTimesCannotBeReadGetsAnEmptyDateAndStaysPlayable)
{
    // The probe opens it; the file system then has no such file to ask.
    dialogs.openFileNames = {"/nowhere/gone.mp3"};
    // 999 ms is under a second, so it shows as 00:00:00. The date stays empty because no such file
    // exists, yet the row is still added and no message is shown.
    fileProbe.duration = 999;
    List().AddListEntries();
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_EQ(entries.rows[0].texts, QStringList({"gone.mp3", "00:00:00", "", "/nowhere/gone.mp3"}));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(RecordingsListTest, AddAndDeleteRefuseSilentlyWhileSomethingIsOpen)
{
    dialogs.openFileNames = {"/music/x.mp3"};
    // Runs the same check once with each flag, set through a pointer to member. Neither add nor
    // delete may log anything, not even the dialog, and all three rows stay. The flag is reset at
    // the end so the next pass sees only its own flag.
    for (auto flag : {&MainWindowState::IsRecording, &MainWindowState::IsPlaying}) {
        entries.Clear();
        Seed(3);
        entries.SetSelected(1, true);
        State().*flag = true;
        log.Clear();
        List().AddListEntries();
        List().DeleteSelectedEntries();
        EXPECT_EQ(entries.Count(), 3);
        EXPECT_TRUE(log.Entries().isEmpty());
        State().*flag = false;
    }
}

TEST_F(RecordingsListTest, DeleteRemovesEverySelectedEntryAndKeepsTheOrder)
{
    struct Case {
        const char* what;
        int count;
        QList<int> selected;
        QStringList left;
    } const cases[] = {
        {"0, 1 and 3 of five", 5, {0, 1, 3}, {"e2.wav", "e4.wav"}},
        {"all", 3, {0, 1, 2}, {}},
        {"none", 2, {}, {"e0.wav", "e1.wav"}},
        {"the last", 3, {2}, {"e0.wav", "e1.wav"}},
    };
    // Unselected rows must survive in their original order. The cases cover a mixed selection, all
    // rows, no rows and the last row alone.
    for (const Case& c : cases) {
        entries.Clear();
        Seed(c.count);
        for (int row : c.selected)
            entries.SetSelected(row, true);
        List().DeleteSelectedEntries();
        EXPECT_EQ(entries.Column(kNameColumn), c.left) << c.what;
    }
}

TEST_F(RecordingsListTest, ClearEmptiesTheList)
{
    Seed(4);
    List().ClearList();
    EXPECT_EQ(entries.Count(), 0);
}

TEST_F(RecordingsListTest, ADoubleClickStopsWhatPlaysAndPlaysTheClickedEntry)
{
    Seed(3);
    entries.SetSelected(0, true);
    // Starting playback first puts the player in the playing state, so the double click has
    // something to stop.
    Playback().StartPlaying();
    ASSERT_TRUE(State().IsPlaying);
    // The double click selected the row under the pointer.
    SelectOnly(entries, 2);
    log.Clear();
    List().lvDblClick();
    // The prefix catches both StopPlayback and StartPlayback, and their order proves the stop
    // comes first.
    EXPECT_EQ(log.With("AudioPlayer21.St"),
              QStringList({"AudioPlayer21.StopPlayback()", "AudioPlayer21.StartPlayback()"}));
    // The clicked row's path is opened by the playback reader, not by the list's probe.
    EXPECT_EQ(log.With("AudioFilepaly.OpenForReading"),
              QStringList{"AudioFilepaly.OpenForReading(\"/music/e2.wav\", 0, 1)"});
    EXPECT_EQ(State().PlayItemIndex, 2);

    // A paused playback is stopped too, and the clicked entry plays.
    Playback().TogglePlayPause();
    ASSERT_TRUE(State().PlayPaused);
    SelectOnly(entries, 1);
    List().lvDblClick();
    // Double-clicking a paused playback leaves it unpaused, and the new row becomes the playing
    // item.
    EXPECT_FALSE(State().PlayPaused);
    EXPECT_EQ(State().PlayItemIndex, 1);
}

// "Show in folder" shows the folder holding the first chosen entry, and
// says so when that folder is gone.
TEST_F(RecordingsListTest, ShowsTheFolderThatHoldsTheChosenEntry)
{
    // One row's folder exists under the rig's dir; the other's folder does not.
    entries.Clear();
    QDir().mkpath(dir.Path("takes"));
    entries.AddItem({"a.mp3", "00:00:01", "01-01-2026", dir.Write("takes/a.mp3", "x")});
    entries.AddItem({"b.mp3", "00:00:01", "01-01-2026", "/gone/folder/b.mp3"});
    log.Clear();
    List().OpenContainingFolder();
    // With nothing selected, no dialog call is made at all.
    EXPECT_TRUE(log.With("Dialogs.").isEmpty()) << "nothing chosen";
    SelectOnly(entries, 0);
    List().OpenContainingFolder();
    EXPECT_EQ(log.With("Dialogs."), QStringList{"Dialogs.OpenFolder(\"" + dir.Path("takes") + "\")"});
    log.Clear();
    SelectOnly(entries, 1);
    List().OpenContainingFolder();
    // Only the last message is checked; it names the parent folder of the selected row's path.
    EXPECT_EQ(dialogs.messages.value(dialogs.messages.size() - 1), "The folder /gone/folder is gone.");
}

} // namespace

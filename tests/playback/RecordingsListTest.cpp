// SPDX-License-Identifier: GPL-3.0-or-later
// The recordings list: a finished recording, files chosen in the open
// dialog (with the probe's failures), delete, clear and the double click.
#include "playback/RecordingsList.h"
#include "engine/OperationError.h"
#include "engine/files/CodecAudioFile2.h"
#include "playback/ListEntries.h"
#include "playback/PlaybackSession.h"
#include "tests/files/FileTestSupport.h"
#include "tests/support/MainWindowFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace {

class RecordingsListTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        Main().FormShow();
        log.Clear();
    }
    RecordingsList& List() { return Main().List(); }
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
    Seed(2);
    entries.SetSelected(0, true);
    List().Now = [] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); };
    MainWindowState& state = Main().State();
    state.IsRecording = true; // still true while the recording is handed over
    state.AddingRecording = true;
    state.RecordFileName = "/rec/12-12--16;20;05.mp3";
    Object("s_time")->text = "00:12:34";
    List().AddListEntries();

    ASSERT_EQ(entries.Count(), 3);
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
    const QString bad = files.Path("broken.ogg");
    const QString good2 = files.Write("three.wav", "x");
    // Where the file system keeps a birth time it is the creation day.
    const QFileInfo info(good1);
    const QString madeToday =
        (info.birthTime().isValid() ? info.birthTime() : info.lastModified()).toLocalTime().toString("dd-MM-yyyy");
    ASSERT_FALSE(madeToday.isEmpty());

    struct Case {
        const char* what;
        QStringList chosen;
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
        entries.Clear();
        Seed(2);
        entries.SetSelected(0, true);
        dialogs.messages.clear();
        dialogs.openFileNames = c.chosen;
        fileProbe->duration = c.duration;
        log.failing = c.failing;
        log.Clear();
        List().AddListEntries();
        log.failing.clear();

        ASSERT_EQ(log.With("Dialogs.GetOpenFileNames").size(), 1) << c.what;
        EXPECT_EQ(log.With("Dialogs.GetOpenFileNames")[0],
                  "Dialogs.GetOpenFileNames(\"All Supported Files|*.mp3;*.wav;*.wma;*.ogg;*.raw|MP3 Files(*.mp3)|*.mp3|"
                  "WAV Files(*.wav)|*.wav|WMA Files(*.wma)|*.wma|OGG Files(*.ogg)|*.ogg|RAW files (*.raw)|*.raw\")");
        EXPECT_EQ(entries.Column(kNameColumn).mid(2), c.names) << c.what;
        EXPECT_EQ(dialogs.messages, c.messages) << c.what;
        EXPECT_EQ(entries.SelectedRows(), c.selected < 0 ? QList<int>{} : QList<int>{c.selected}) << c.what;
        // Every file the probe opened is closed again, and the playback's
        // reader is never touched.
        EXPECT_EQ(log.With("AudioFileProbe.CloseFile").size(), log.With("AudioFileProbe.OpenForReading").size())
            << c.what;
        EXPECT_FALSE(fileProbe->open) << c.what;
        EXPECT_TRUE(log.With("AudioFilepaly.").isEmpty()) << c.what;
    }

    // The columns of an added file: its time, its creation day, its path.
    entries.Clear();
    dialogs.openFileNames = {good1};
    fileProbe->duration = 3723999;
    List().AddListEntries();
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_EQ(entries.rows[0].texts, QStringList({"one.mp3", "01:02:03", madeToday, good1}));
}

TEST_F(RecordingsListTest, AFileWhoseTimesCannotBeReadGetsAnEmptyDateAndStaysPlayable)
{
    // The probe opens it; the file system then has no such file to ask.
    dialogs.openFileNames = {"/nowhere/gone.mp3"};
    fileProbe->duration = 999;
    List().AddListEntries();
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_EQ(entries.rows[0].texts, QStringList({"gone.mp3", "00:00:00", "", "/nowhere/gone.mp3"}));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(RecordingsListTest, AddAndDeleteRefuseSilentlyWhileSomethingIsOpen)
{
    dialogs.openFileNames = {"/music/x.mp3"};
    for (auto flag : {&MainWindowState::IsRecording, &MainWindowState::IsPlaying}) {
        entries.Clear();
        Seed(3);
        entries.SetSelected(1, true);
        Main().State().*flag = true;
        log.Clear();
        List().AddListEntries();
        List().DeleteSelectedEntries();
        EXPECT_EQ(entries.Count(), 3);
        EXPECT_TRUE(log.Entries().isEmpty());
        Main().State().*flag = false;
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
    Main().Playback().StartPlaying();
    ASSERT_TRUE(Main().State().IsPlaying);
    // The double click selected the row under the pointer.
    SelectOnly(entries, 2);
    log.Clear();
    List().lvDblClick();
    EXPECT_EQ(log.With("AudioPlayer21.St"),
              QStringList({"AudioPlayer21.StopPlayback()", "AudioPlayer21.StartPlayback()"}));
    EXPECT_EQ(log.With("AudioFilepaly.OpenForReading"),
              QStringList{"AudioFilepaly.OpenForReading(\"/music/e2.wav\", 0, 1)"});
    EXPECT_EQ(Main().State().PlayItemIndex, 2);

    // A paused playback is stopped too, and the clicked entry plays.
    Main().Playback().TogglePlayPause();
    ASSERT_TRUE(Main().State().PlayPaused);
    SelectOnly(entries, 1);
    List().lvDblClick();
    EXPECT_FALSE(Main().State().PlayPaused);
    EXPECT_EQ(Main().State().PlayItemIndex, 1);
}

// The list and the playback over this program's real reader (the player
// stays a fake): odd files are listed and played with their format shown in
// range, or refused with a message, never with a crash or undefined
// behaviour (the sanitizers judge that part).
class OddFilesTest : public MainWindowFixture {
protected:
    OddFilesTest()
    {
        components.AudioFilepaly = std::make_unique<CodecAudioFile2>();
        components.AudioFileProbe = std::make_unique<CodecAudioFile2>();
        filePlay = fileProbe = nullptr; // those fakes are gone
        Main().FormShow();
    }
    qint64 QueuedValues() const
    {
        qint64 values = 0;
        for (const AudioBlock& block : audioPlayer->queued)
            values += static_cast<qint64>(block.size());
        return values;
    }
};

TEST_F(OddFilesTest, AreListedAndPlayedOrRefusedWithAMessage)
{
    TempDir files;
    const QString huge = files.Path("huge.mp3");
    ASSERT_TRUE(FileTest::WriteSparseMp3(huge, qint64{20} << 30));
    const QString oneHz = files.Path("1hz.wav");
    FileTest::WriteWav(oneHz, 1, 1, 16, 20);
    const QString fast = files.Path("fast.wav");
    FileTest::WriteWav(fast, 2147483647u, 2, 32, 4096);
    const QString many = files.Path("many.wav");
    FileTest::WriteWav(many, 8000, 65535, 16, 4096);

    dialogs.openFileNames = {huge, oneHz, many, fast};
    Main().List().AddListEntries();
    EXPECT_EQ(entries.Column(kNameColumn), QStringList({"huge.mp3", "1hz.wav", "fast.wav"}));
    EXPECT_EQ(entries.Column(kTimeColumn), QStringList({"00:00:02", "00:00:10", "00:00:00"}));
    EXPECT_EQ(dialogs.messages, QStringList{"Read " + many + " error!!"});

    struct Case {
        int row;
        const char* format;
        qint64 values; // the whole file, interleaved
    } const cases[] = {
        {0, "Stereo 2147483K 44100HZ", 88200 * 2},
        {1, "Mono 0K 1HZ", 10},
        {2, "Stereo 2147483K 2147483647HZ", 512 * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        SelectOnly(entries, c.row);
        audioPlayer->queued.clear();
        Main().Playback().StartPlaying();
        ASSERT_TRUE(Main().State().IsPlaying);
        EXPECT_EQ(Object("s_mono")->text, c.format);
        // The player asks for blocks until the file gives an empty one.
        for (int i = 0; i < 100 && !audioPlayer->queued.back().empty(); ++i)
            emit audioPlayer->OnRequestOnLoadArray();
        EXPECT_TRUE(audioPlayer->queued.back().empty());
        EXPECT_EQ(QueuedValues(), c.values);
        // A seek on the bar to the middle plays the second half again.
        audioPlayer->queued.clear();
        Object("play_bar")->position = PlaybackSession::kBarScale / 2;
        Main().Playback().Skin1MouseUp("play_bar");
        for (int i = 0; i < 100 && (audioPlayer->queued.empty() || !audioPlayer->queued.back().empty()); ++i)
            emit audioPlayer->OnRequestOnLoadArray();
        EXPECT_NEAR(static_cast<double>(QueuedValues()), c.values / 2.0, 2.0);
        emit audioPlayer->OnEndPlay();
        EXPECT_FALSE(Main().State().IsPlaying);
    }

    // Listed before it became what it is now: the start fails with the
    // reader's message, which the application's hook shows, and the
    // program is idle again.
    entries.AddItem({"many.wav", "00:00:01", "", many});
    SelectOnly(entries, 3);
    dialogs.messages.clear();
    QString message;
    try {
        Main().Playback().StartPlaying();
        ADD_FAILURE() << "played a file of 65535 channels";
    } catch (const OperationError& error) {
        message = error.message();
    }
    EXPECT_TRUE(message.startsWith("Cannot open " + many)) << message.toStdString();
    Main().ApplicationEvents1Exception(nullptr, message);
    EXPECT_FALSE(Main().State().IsPlaying);
    EXPECT_EQ(dialogs.messages, QStringList{message});
}

} // namespace

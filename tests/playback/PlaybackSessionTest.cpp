// SPDX-License-Identifier: GPL-3.0-or-later
// Playback over fakes: start from every state, the block feed, pause and
// resume at the exact sample, the seek bar and the volume slider, back and
// next at both ends and around a recording, the end of the file, and files
// longer than 2^31 samples.
#include "playback/PlaybackSession.h"
#include "engine/OperationError.h"
#include "mainwindow/DisplayTexts.h"
#include "playback/ListEntries.h"
#include "tests/support/PlaybackRig.h"

#include <gtest/gtest.h>

namespace {

// 4,410,000 samples, the length the BarTarget and BarPosition figures below are worked from.
constexpr qint64 kLength = 44100 * 100; // 100 s

class PlaybackTest : public ::testing::Test, public PlaybackRig {
protected:
    void SetUp() override
    {
        filePlay.length = kLength;
        log.Clear();
    }
    // Adds rows e0.wav, e1.wav and so on, each with the path /music/eN.wav, which the expected
    // OpenForReading calls name.
    void Seed(int count)
    {
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("e%1.wav").arg(i);
            entries.AddItem({name, "00:00:01", "01-01-2026", "/music/" + name});
        }
    }
    // The calls that open, position, start, stop and feed.
    QStringList FeedCalls() const
    {
        // Keeps only the opening, seeking, reading, format, start and stop, queueing and dialog
        // calls. The prefix "AudioPlayer21.St" matches both StartPlayback and StopPlayback.
        QStringList out;
        for (const QString& e : log.Entries()) {
            if (e.startsWith("AudioFilepaly.OpenForReading") || e.startsWith("AudioFilepaly.CloseFile")
                || e.startsWith("AudioFilepaly.Seek") || e.startsWith("AudioFilepaly.ReadBlock")
                || e.startsWith("AudioPlayer21.SetPcmFormat") || e.startsWith("AudioPlayer21.St")
                || e.startsWith("AudioPlayer21.QueueBlock") || e.startsWith("Dialogs."))
                out << e;
        }
        return out;
    }
    void SlideTo(const char* name, int position) { Object(name)->position = position; }
};

// The row played follows from the state. With nothing selected it is the last row, so e2 of three.
// With rows 1 and 3 selected it is the first of them, e1. A pause resumes with a Seek to the saved
// SampleBase (5000) and no new open. A recording shows the dialog and opens nothing. On a fresh
// start each block read is queued before the next is read, in the order filePlay.readBlocks holds
// them.
TEST_F(PlaybackTest, StartPlayingFromEveryState)
{
    struct Case {
        const char* what;
        int entryCount;
        QList<int> selected;
        bool recording, playing, paused;
        QStringList calls;
        int playedRow; // PlayItemIndex afterwards
        QList<int> selectedAfter;
    } const cases[] = {
        {"idle, empty list", 0, {}, false, false, false, {}, 0, {}},
        {"idle, nothing selected: the last entry",
         3,
         {},
         false,
         false,
         false,
         {"AudioFilepaly.OpenForReading(\"/music/e2.wav\", 0, 1)", "AudioFilepaly.Seek(0, 3)",
          "AudioPlayer21.SetPcmFormat(44100, 2)", "AudioPlayer21.StartPlayback()", "AudioFilepaly.ReadBlock(4100)",
          "AudioPlayer21.QueueBlock(4)", "AudioFilepaly.ReadBlock(4100)", "AudioPlayer21.QueueBlock(2)"},
         2,
         {2}},
        {"idle, several selected: the first of them",
         4,
         {1, 3},
         false,
         false,
         false,
         {"AudioFilepaly.OpenForReading(\"/music/e1.wav\", 0, 1)", "AudioFilepaly.Seek(0, 3)",
          "AudioPlayer21.SetPcmFormat(44100, 2)", "AudioPlayer21.StartPlayback()", "AudioFilepaly.ReadBlock(4100)",
          "AudioPlayer21.QueueBlock(4)", "AudioFilepaly.ReadBlock(4100)", "AudioPlayer21.QueueBlock(2)"},
         1,
         {1, 3}},
        {"already playing", 2, {0}, false, true, false, {}, 0, {0}},
        {"paused: resumes where it paused, even with another entry selected",
         2,
         {1},
         false,
         true,
         true,
         {"AudioFilepaly.Seek(5000, 3)", "AudioPlayer21.StartPlayback()"},
         0,
         {1}},
        {"recording open",
         2,
         {0},
         true,
         false,
         false,
         {"Dialogs.ShowInformation(\"Please stop recording first.\")"},
         0,
         {0}},
    };
    for (const Case& c : cases) {
        entries.Clear();
        Seed(c.entryCount);
        for (int row : c.selected)
            entries.SetSelected(row, true);
        State().IsRecording = c.recording;
        State().IsPlaying = c.playing;
        State().PlayPaused = c.paused;
        State().PlayItemIndex = 0;
        State().SampleBase = c.paused ? 5000 : 0;
        filePlay.open = false;
        filePlay.readBlocks = {AudioBlock(4, 0.5f), AudioBlock(2, 0.5f)};
        log.Clear();
        Playback().StartPlaying();
        EXPECT_EQ(FeedCalls(), c.calls) << c.what;
        EXPECT_EQ(State().PlayItemIndex, c.playedRow) << c.what;
        EXPECT_EQ(entries.SelectedRows(), c.selectedAfter) << c.what;
        // Only the cases that start or resume must end playing and unpaused.
        if (!c.recording && c.entryCount > 0) {
            EXPECT_TRUE(State().IsPlaying) << c.what;
            EXPECT_FALSE(State().PlayPaused) << c.what;
        }
        // Each case needs a fresh state, with display and bar tracking switched back on.
        State() = MainWindowState{};
        State().DisplayEnabled = State().PlayBarTracking = true;
    }
}

// The size is shown in whole kilobytes, rounded down: 3000 bytes give 2 KB and 1023 give 0 KB. The
// bitrate is shown in whole thousands, so 64999 shows as 64K. The PCM format sent to the player
// takes the file's rate and channels. The block size is 4100 in both cases.
TEST_F(PlaybackTest, StartShowsTheFileAndItsFormat)
{
    TempDir files;
    struct Case {
        const char* what;
        int bytes;
        int channels, bitrate, rate;
        const char* size;
        const char* format;
    } const cases[] = {
        {"stereo 128k", 3000, 2, 128000, 44100, "2 KB", "Stereo 128K 44100HZ"},
        {"1023 bytes, mono", 1023, 1, 64999, 22050, "0 KB", "Mono 64K 22050HZ"},
    };
    for (const Case& c : cases) {
        // Stops any playback from the case before, so every case opens its file afresh.
        Playback().StopPlaying();
        entries.Clear();
        const QString path = files.Write("take.mp3", QByteArray(c.bytes, 'x'));
        entries.AddItem({"take.mp3", "", "", path});
        filePlay.channels = c.channels;
        filePlay.bitrate = c.bitrate;
        filePlay.sampleRate = c.rate;
        Playback().StartPlaying();
        EXPECT_EQ(Object("s_sizeson")->text, c.size) << c.what;
        EXPECT_EQ(Object("s_mono")->text, c.format) << c.what;
        EXPECT_EQ(Object("s_filename")->text, "take.mp3") << c.what;
        EXPECT_EQ(log.With("AudioPlayer21.SetPcmFormat").last(),
                  QStringLiteral("AudioPlayer21.SetPcmFormat(%1, %2)").arg(c.rate).arg(c.channels));
        EXPECT_EQ(State().PlayBlockSize, 4100);
        for (const char* shown : {"play_bar", "s_time", "s_sizeson", "s_filename", "s_mono", "pb1", "pb2"})
            EXPECT_TRUE(Object(shown)->visible) << c.what << " " << shown;
    }
}

TEST_F(PlaybackTest, EachRequestAndEachPlayedBlockQueuesOneBlock)
{
    Seed(1);
    Playback().StartPlaying();
    log.Clear();
    // A block request and the end of a queued block each read one block and queue it.
    Playback().AudioPlayer21RequestOnLoadArray();
    Playback().AudioPlayer21EndArrayPlay();
    EXPECT_EQ(FeedCalls(),
              QStringList({"AudioFilepaly.ReadBlock(4100)", "AudioPlayer21.QueueBlock(0)",
                           "AudioFilepaly.ReadBlock(4100)", "AudioPlayer21.QueueBlock(0)"}));
}

// A pause takes the count of samples the player has really played, not the timer's last count, as
// both SampleBase and SampleCount. A resume seeks the file to that sample. After the resume, ticks
// add to SampleBase: 12345 + 1000 = 13345. A second pause adds the 2000 samples played since the
// resume, giving 14345.
TEST_F(PlaybackTest, PauseSavesTheExactPlayedSampleAndResumeReadsFromThere)
{
    Seed(1);
    Playback().StartPlaying();
    Playback().AudioPlayer21Timer(10000, 0, 0);
    EXPECT_EQ(State().SampleCount, 10000);

    // The server had played 12345 samples when the output stopped; the
    // timer's 10000 lagged behind.
    audioPlayer.played = 12345;
    log.Clear();
    Playback().TogglePlayPause();
    EXPECT_TRUE(State().PlayPaused);
    EXPECT_EQ(State().SampleBase, 12345);
    EXPECT_EQ(State().SampleCount, 12345);
    // PlayedSamples must be asked just after StopPlayback, so the count is final when it is read.
    EXPECT_EQ(log.IndexOf("AudioPlayer21.StopPlayback()"), log.IndexOf("AudioPlayer21.PlayedSamples()") - 1);
    EXPECT_EQ(Object("play_bar")->position, PlaybackSession::BarPosition(12345, kLength));

    // Nothing moves or is fed while paused.
    log.Clear();
    Playback().AudioPlayer21Timer(20000, 0, 0);
    Playback().AudioPlayer21RequestOnLoadArray();
    EXPECT_EQ(State().SampleCount, 12345);
    EXPECT_TRUE(FeedCalls().isEmpty());

    Playback().TogglePlayPause();
    EXPECT_FALSE(State().PlayPaused);
    EXPECT_EQ(FeedCalls(), QStringList({"AudioFilepaly.Seek(12345, 3)", "AudioPlayer21.StartPlayback()"}));
    Playback().AudioPlayer21Timer(1000, 0, 0);
    EXPECT_EQ(State().SampleCount, 13345);

    audioPlayer.played = 2000;
    Playback().TogglePlayPause();
    EXPECT_EQ(State().SampleBase, 14345);
    // "play" resumes a pause too.
    log.Clear();
    Playback().StartPlaying();
    EXPECT_EQ(FeedCalls(), QStringList({"AudioFilepaly.Seek(14345, 3)", "AudioPlayer21.StartPlayback()"}));
}

// 44100 * 61 samples are 61 s. The bar is 61/100 of 9820, or 5990.2, shown as 5990. The pb2 fill
// is 5990 * 436 / 10000 = 261.16, so it is 261 wide.
TEST_F(PlaybackTest, TheTimerMovesTimeAndSeekBarUnlessTheBarIsHeld)
{
    Seed(1);
    Playback().StartPlaying();
    Playback().AudioPlayer21Timer(44100 * 61, 0, 0);
    EXPECT_EQ(Object("s_time")->text, "00:01:01");
    EXPECT_EQ(Object("play_bar")->position, 5990);                            // 61 / 100 of 9820, rounded
    EXPECT_EQ(Object("pb2")->bounds.right - Object("pb2")->bounds.left, 261); // 5990 * 436 / 10000

    // Past the file's length (the decoder's count ran over) the bar stays at 9820.
    Playback().AudioPlayer21Timer(kLength + 44100, 0, 0);
    // Past the file's length, the position is capped at 9820.
    EXPECT_EQ(Object("play_bar")->position, 9820);

    // While the bar is held, ticks still update the time text, but the bar keeps the position the
    // user dragged it to.
    Playback().Skin1MouseDown("play_bar");
    EXPECT_FALSE(State().PlayBarTracking);
    Object("play_bar")->position = 1234;
    Playback().AudioPlayer21Timer(44100 * 2, 0, 0);
    EXPECT_EQ(Object("s_time")->text, "00:00:02");
    EXPECT_EQ(Object("play_bar")->position, 1234);
}

// A release at 9800 or below seeks. At 9800 the target is 9800 / 9820 of 4410000, which is
// 4401018.3, so the seek is to 4401018. Above 9800 the release stops and closes the file. While
// paused, the release only seeks the file and stays paused. The time text is set at once from the
// target in milliseconds. In every case tracking of the bar is on again afterwards.
TEST_F(PlaybackTest, ReleasingTheSeekBar)
{
    struct Case {
        const char* what;
        bool paused;
        int position;
        bool stillPlaying;
        QStringList calls;
    } const cases[] = {
        {"at 9800: seeks",
         false,
         9800,
         true,
         {"AudioPlayer21.StopPlayback()", "AudioFilepaly.Seek(4401018, 3)", "AudioPlayer21.StartPlayback()"}},
        {"above 9800: stops", false, 9801, false, {"AudioPlayer21.StopPlayback()", "AudioFilepaly.CloseFile()"}},
        {"at the start",
         false,
         0,
         true,
         {"AudioPlayer21.StopPlayback()", "AudioFilepaly.Seek(0, 3)", "AudioPlayer21.StartPlayback()"}},
        {"while paused: moves and stays paused", true, 4910, true, {"AudioFilepaly.Seek(2205000, 3)"}},
        {"while paused above 9800: stops",
         true,
         9820,
         false,
         {"AudioPlayer21.StopPlayback()", "AudioFilepaly.CloseFile()"}},
    };
    for (const Case& c : cases) {
        Playback().StopPlaying();
        entries.Clear();
        Seed(1);
        Playback().StartPlaying();
        if (c.paused)
            Playback().TogglePlayPause();
        Playback().Skin1MouseDown("play_bar");
        SlideTo("play_bar", c.position);
        log.Clear();
        Playback().Skin1MouseUp("play_bar");
        EXPECT_EQ(FeedCalls(), c.calls) << c.what;
        EXPECT_TRUE(State().PlayBarTracking) << c.what;
        EXPECT_EQ(State().IsPlaying, c.stillPlaying) << c.what;
        if (c.stillPlaying) {
            const qint64 target = PlaybackSession::BarTarget(c.position, kLength);
            EXPECT_EQ(State().SampleBase, target) << c.what;
            EXPECT_EQ(State().PlayPaused, c.paused) << c.what;
            // Shown at once: no timer runs while paused.
            EXPECT_EQ(Object("s_time")->text, TimeText(target * 1000 / 44100)) << c.what;
        }
    }

    // After a seek while paused, play resumes from the new place.
    Playback().StopPlaying();
    Playback().StartPlaying();
    Playback().TogglePlayPause();
    SlideTo("play_bar", 4910);
    Playback().Skin1MouseUp("play_bar");
    log.Clear();
    // The seek made while paused replaced SampleBase, so play resumes at 2205000 and not at the
    // pause point.
    Playback().StartPlaying();
    EXPECT_EQ(FeedCalls(), QStringList({"AudioFilepaly.Seek(2205000, 3)", "AudioPlayer21.StartPlayback()"}));

    // With nothing open a release changes nothing.
    Playback().StopPlaying();
    Playback().Skin1MouseDown("play_bar");
    log.Clear();
    // With nothing open, a release makes no calls and leaves tracking off, as the mouse-down set
    // it.
    Playback().Skin1MouseUp("play_bar");
    EXPECT_TRUE(log.Entries().isEmpty());
    EXPECT_FALSE(State().PlayBarTracking);
}

TEST_F(PlaybackTest, TheVolumeSliderSetsThePlayerVolumeUpTo65534)
{
    // Slider values up to 65534 pass through unchanged; 65535 and above are sent as 65534.
    for (const auto& [slider, sent] : {std::pair{30000, 30000}, {65534, 65534}, {65535, 65534}, {70000, 65534}}) {
        SlideTo("spb", slider);
        Playback().Skin1MouseUp("spb");
        EXPECT_EQ(audioPlayer.volume, sent) << slider;
    }
}

// Back on the first row, next on the last row and back from an index beyond the list do nothing,
// and the selection stays on row 0. Otherwise the row next to PlayItemIndex is selected and
// opened, stopping and closing first whenever a file is playing or paused. While recording, or
// with the recording paused, the selection still moves, but only the dialog is shown. The
// recording's SampleBase of 441000 and its time text are left as they were.
TEST_F(PlaybackTest, BackAndNext)
{
    struct Case {
        const char* what;
        const char* command;
        int playItemIndex;
        bool playing, paused, recording, recordPaused;
        QStringList calls;
        QList<int> selectedAfter;
    } const cases[] = {
        {"back on the first entry", "back", 0, false, false, false, false, {}, {0}},
        {"next on the last entry", "next", 2, false, false, false, false, {}, {0}},
        {"next from the first, idle",
         "next",
         0,
         false,
         false,
         false,
         false,
         {"AudioFilepaly.OpenForReading(\"/music/e1.wav\", 0, 1)", "AudioPlayer21.StartPlayback()"},
         {1}},
        {"back from the last while playing",
         "back",
         2,
         true,
         false,
         false,
         false,
         {"AudioPlayer21.StopPlayback()", "AudioFilepaly.CloseFile()",
          "AudioFilepaly.OpenForReading(\"/music/e1.wav\", 0, 1)", "AudioPlayer21.StartPlayback()"},
         {1}},
        {"next while paused",
         "next",
         0,
         true,
         true,
         false,
         false,
         {"AudioPlayer21.StopPlayback()", "AudioFilepaly.CloseFile()",
          "AudioFilepaly.OpenForReading(\"/music/e1.wav\", 0, 1)", "AudioPlayer21.StartPlayback()"},
         {1}},
        {"back aimed past the end of the list", "back", 5, false, false, false, false, {}, {0}},
        {"next while recording: the selection moves, the recording is left alone",
         "next",
         0,
         false,
         false,
         true,
         false,
         {"Dialogs.ShowInformation(\"Please stop recording first.\")"},
         {1}},
        {"back while the recording is paused",
         "back",
         2,
         false,
         false,
         true,
         true,
         {"Dialogs.ShowInformation(\"Please stop recording first.\")"},
         {1}},
    };
    for (const Case& c : cases) {
        entries.Clear();
        Seed(3);
        entries.SetSelected(0, true);
        State().PlayItemIndex = c.playItemIndex;
        State().IsPlaying = c.playing;
        State().PlayPaused = c.paused;
        State().IsRecording = c.recording;
        State().RecordPaused = c.recordPaused;
        State().SampleBase = c.recording ? 441000 : 0;
        Object("s_time")->text = "00:00:10";
        log.Clear();
        if (QLatin1String(c.command) == QLatin1String("back"))
            Playback().PlayPrevious();
        else
            Playback().PlayNext();
        QStringList calls;
        // Leaves out seek, read, queue and format calls, so each case lists only opens, closes,
        // starts, stops and dialogs.
        for (const QString& e : FeedCalls())
            if (!e.contains("Seek") && !e.contains("ReadBlock") && !e.contains("QueueBlock") && !e.contains("SetPcm"))
                calls << e;
        EXPECT_EQ(calls, c.calls) << c.what;
        EXPECT_EQ(entries.SelectedRows(), c.selectedAfter) << c.what;
        if (c.recording) {
            // The recording's elapsed time and display are untouched.
            EXPECT_EQ(State().SampleBase, 441000) << c.what;
            EXPECT_EQ(Object("s_time")->text, "00:00:10") << c.what;
            EXPECT_TRUE(State().IsRecording) << c.what;
        }
        Playback().StopPlaying();
        State() = MainWindowState{};
        State().DisplayEnabled = State().PlayBarTracking = true;
    }
}

// An entry whose file no longer opens is still the one last played: "next"
// and "back" go on past it instead of showing its error again.
TEST_F(PlaybackTest, NextAndBackGoOnPastAnEntryThatDoesNotOpen)
{
    Seed(3);
    entries.SetSelected(0, true);
    Playback().StartPlaying();
    ASSERT_EQ(State().PlayItemIndex, 0);
    // The open of e1 fails, yet PlayItemIndex has already moved to 1. The next "next" therefore
    // opens e2 rather than trying e1 again.
    log.failing = {"AudioFilepaly.OpenForReading(\"/music/e1.wav\""};
    EXPECT_THROW(Playback().PlayNext(), OperationError);
    EXPECT_EQ(State().PlayItemIndex, 1);
    Playback().StopPlaying(); // what the error hook does
    log.Clear();
    Playback().PlayNext();
    EXPECT_EQ(log.With("AudioFilepaly.OpenForReading"),
              QStringList{"AudioFilepaly.OpenForReading(\"/music/e2.wav\", 0, 1)"});
    EXPECT_TRUE(State().IsPlaying);
    EXPECT_EQ(State().PlayItemIndex, 2);

    // The open of e1 still fails while going back from e2, and the index becomes 1. After the
    // stop, "back" goes on to e0.
    EXPECT_THROW(Playback().PlayPrevious(), OperationError);
    Playback().StopPlaying();
    log.Clear();
    Playback().PlayPrevious();
    EXPECT_EQ(log.With("AudioFilepaly.OpenForReading"),
              QStringList{"AudioFilepaly.OpenForReading(\"/music/e0.wav\", 0, 1)"});
    EXPECT_EQ(State().PlayItemIndex, 0);
}

// The bar held until the playback ends and released afterwards: the next
// playback's bar follows its position again, whether it ended by the file's
// end or by stop.
TEST_F(PlaybackTest, AHoldOnTheSeekBarEndsWithThePlayback)
{
    Seed(1);
    // The hold is ended both by the end of the file and by a stop. In either case a later release
    // makes no calls, and the next playback's bar follows the timer again (5990 at 61 s).
    for (const bool byTheEnd : {true, false}) {
        Playback().StartPlaying();
        Playback().Skin1MouseDown("play_bar");
        SlideTo("play_bar", 4910);
        if (byTheEnd)
            Playback().AudioPlayer21EndPlay();
        else
            Playback().StopPlaying();
        log.Clear();
        Playback().Skin1MouseUp("play_bar");
        EXPECT_TRUE(FeedCalls().isEmpty()) << byTheEnd;

        Playback().StartPlaying();
        Playback().AudioPlayer21Timer(44100 * 61, 0, 0);
        EXPECT_EQ(Object("play_bar")->position, 5990) << byTheEnd;
        Playback().StopPlaying();
    }
}

TEST_F(PlaybackTest, TheEndOfTheFileStopsWithoutStartingTheNextEntry)
{
    Seed(2);
    entries.SetSelected(0, true);
    Playback().StartPlaying();
    Playback().AudioPlayer21Timer(44100 * 3, 0, 0);
    log.Clear();
    // The end of the file stops and closes the file, resets SampleBase and the time text, and
    // hides the bar. It keeps row 0 as the played row and starts no other entry.
    Playback().AudioPlayer21EndPlay();
    EXPECT_FALSE(State().IsPlaying);
    EXPECT_EQ(State().SampleBase, 0);
    EXPECT_EQ(FeedCalls(), QStringList({"AudioPlayer21.StopPlayback()", "AudioFilepaly.CloseFile()"}));
    EXPECT_EQ(State().PlayItemIndex, 0);
    EXPECT_EQ(Object("s_time")->text, "00:00:00");
    EXPECT_FALSE(Object("play_bar")->visible);

    // Events the player had posted before it stopped change nothing.
    log.Clear();
    // A tick, a block request and a second end arriving after the stop change nothing.
    Playback().AudioPlayer21Timer(44100 * 4, 0, 0);
    Playback().AudioPlayer21RequestOnLoadArray();
    Playback().AudioPlayer21EndPlay();
    EXPECT_TRUE(FeedCalls().isEmpty());
    EXPECT_EQ(Object("s_time")->text, "00:00:00");
}

TEST_F(PlaybackTest, FilesLongerThan2To31SamplesPlayShowAndSeek)
{
    // 3,000,000,000 is more than 2^31 = 2,147,483,648, so the counts, the time and the bar are all
    // worked in 64 bits. 2.5e9 samples are 56689 s, which is 15:44:49, and 2.5/3 of 9820 is
    // 8183.3, so the bar shows 8183.
    const qint64 length = 3'000'000'000; // 18.9 hours at 44.1 kHz
    filePlay.length = length;
    Seed(1);
    Playback().StartPlaying();
    Playback().AudioPlayer21Timer(2'500'000'000, 0, 0);
    EXPECT_EQ(State().SampleCount, 2'500'000'000);
    EXPECT_EQ(Object("s_time")->text, "15:44:49");
    EXPECT_EQ(Object("play_bar")->position, 8183);

    SlideTo("play_bar", 9000);
    // 9000 / 9820 of 3e9 is 2749490835.03, so the seek goes to 2749490835.
    Playback().Skin1MouseUp("play_bar");
    EXPECT_EQ(log.With("AudioFilepaly.Seek").last(), "AudioFilepaly.Seek(2749490835, 3)");
    EXPECT_EQ(State().SampleBase, 2'749'490'835);
    // The tick's count is added to SampleBase: 2749490835 + 441000 = 2749931835 samples. That is
    // 62356 whole seconds, shown as 17:19:16.
    Playback().AudioPlayer21Timer(441000, 0, 0);
    EXPECT_EQ(State().SampleCount, 2'749'931'835);
    EXPECT_EQ(Object("s_time")->text, "17:19:16");

    // A hundred hours and more show a three-digit hour field.
    Playback().AudioPlayer21Timer(44100LL * 3600 * 100 - State().SampleBase, 0, 0);
    EXPECT_EQ(Object("s_time")->text, "100:00:00");
}

TEST_F(PlaybackTest, BarScaleRoundsHalvesUpAndHandlesEmptyFiles)
{
    // A zero length gives position 0 whatever the sample.
    EXPECT_EQ(PlaybackSession::BarPosition(0, 0), 0);
    EXPECT_EQ(PlaybackSession::BarPosition(5, 0), 0);
    // 1 / 19640 of 9820 is exactly 0.5, which rounds up to 1. With 19641 the result falls below
    // 0.5 and gives 0.
    EXPECT_EQ(PlaybackSession::BarPosition(1, 19640), 1); // 0.5 rounds up
    EXPECT_EQ(PlaybackSession::BarPosition(1, 19641), 0);
    EXPECT_EQ(PlaybackSession::BarPosition(100, 100), 9820);
    // The full bar, 9820, maps back to the whole length. 4910 of 9820 of 3 samples is 1.5, which
    // rounds up to 2. A zero length gives target 0.
    EXPECT_EQ(PlaybackSession::BarTarget(9820, 12345), 12345);
    EXPECT_EQ(PlaybackSession::BarTarget(4910, 3), 2); // 1.5 rounds up
    EXPECT_EQ(PlaybackSession::BarTarget(100, 0), 0);
}

} // namespace

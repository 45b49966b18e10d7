// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/MainWindowFixture.h"

namespace {

class ExceptionHookTest : public MainWindowFixture {
protected:
    // Showing the window first and then clearing the log means each test's log holds only the
    // calls its own step makes, so exact lists can be compared.
    void SetUp() override
    {
        Main().FormShow();
        log.Clear();
    }
};

TEST_F(ExceptionHookTest, WithNothingOpenItShowsTheMessageAndChangesNothing)
{
    Object("s_time")->text = "00:01:02";
    Main().ApplicationEvents1Exception(nullptr, "Disk full");
    // With neither a recording nor a playback open, the hook's only call is the information
    // dialog, and the display is left as it was.
    EXPECT_EQ(log.Entries(), QStringList{"Dialogs.ShowInformation(\"Disk full\")"});
    EXPECT_EQ(Object("s_time")->text, "00:01:02");
}

TEST_F(ExceptionHookTest, StopsAnOpenRecordingAfterTheMessage)
{
    MainWindowState& state = Main().State();
    state.IsRecording = true;
    state.RecordPaused = true;
    // A nonzero sample base lets the test see the hook reset it to 0.
    state.SampleBase = 441000;
    barLeft.visible = barRight.visible = true;
    Main().ApplicationEvents1Exception(nullptr, "Capture failed");

    const QStringList calls = log.Entries();
    ASSERT_GE(calls.size(), 4);
    // The message comes first, then the capture is stopped, its remaining block is taken and the
    // file is closed, in that order.
    EXPECT_EQ(calls[0], "Dialogs.ShowInformation(\"Capture failed\")");
    EXPECT_EQ(calls[1], "AudioRecord1.StopCapture()");
    EXPECT_EQ(calls[2], "AudioRecord1.TakeRemainingBlock()");
    EXPECT_EQ(calls[3], "AudioFileWrite.CloseFile()");
    EXPECT_FALSE(state.IsRecording);
    EXPECT_FALSE(state.RecordPaused);
    EXPECT_FALSE(state.AddingRecording);
    EXPECT_EQ(state.SampleBase, 0);
    EXPECT_EQ(Object("s_time")->text, "00:00:00");
    EXPECT_FALSE(Object("s_time")->visible);
    EXPECT_FALSE(barLeft.visible);
    EXPECT_FALSE(barRight.visible);
    // Only the open recording is closed: the player is never called.
    EXPECT_TRUE(log.With("AudioPlayer21.").isEmpty());
}

TEST_F(ExceptionHookTest, StopsAnOpenPlaybackAfterTheMessage)
{
    MainWindowState& state = Main().State();
    state.IsPlaying = true;
    state.PlayPaused = true;
    Object("play_bar")->visible = true;
    Main().ApplicationEvents1Exception(nullptr, "Read error");

    EXPECT_EQ(log.Entries().mid(0, 3),
              QStringList({"Dialogs.ShowInformation(\"Read error\")", "AudioPlayer21.StopPlayback()",
                           "AudioFilepaly.CloseFile()"}));
    EXPECT_FALSE(state.IsPlaying);
    EXPECT_FALSE(state.PlayPaused);
    EXPECT_FALSE(Object("play_bar")->visible);
    EXPECT_EQ(Object("s_time")->text, "00:00:00");
    // Likewise, ending a playback never touches the capture.
    EXPECT_TRUE(log.With("AudioRecord1.").isEmpty());
}

TEST_F(ExceptionHookTest, AFailingStopStillEndsTheStateAndIsShownToo)
{
    MainWindowState& state = Main().State();
    state.IsRecording = true;
    // Closing the file fails here: the recording state still ends, and that failure's message is
    // shown after the original one.
    log.failing = {"AudioFileWrite.CloseFile"};
    Main().ApplicationEvents1Exception(nullptr, "Capture failed");
    EXPECT_FALSE(state.IsRecording);
    EXPECT_EQ(dialogs.messages, QStringList({"Capture failed", "Scripted failure: AudioFileWrite.CloseFile()"}));
    EXPECT_EQ(Object("s_time")->text, "00:00:00");
}

TEST_F(ExceptionHookTest, ClosingTheMainWindowFinishesWhatIsOpen)
{
    MainWindowState& state = Main().State();
    state.IsRecording = true;
    // Closing the window runs the same stop sequence as the hook, but shows no message first.
    Main().FormClose();
    EXPECT_EQ(
        log.Entries().mid(0, 3),
        QStringList({"AudioRecord1.StopCapture()", "AudioRecord1.TakeRemainingBlock()", "AudioFileWrite.CloseFile()"}));
    EXPECT_FALSE(state.IsRecording);

    log.Clear();
    state.IsPlaying = true;
    Main().FormClose();
    EXPECT_EQ(log.Entries().mid(0, 2), QStringList({"AudioPlayer21.StopPlayback()", "AudioFilepaly.CloseFile()"}));
    EXPECT_FALSE(state.IsPlaying);

    log.Clear();
    // With nothing open, closing makes no call at all, so a repeated close is harmless.
    Main().FormClose();
    EXPECT_TRUE(log.Entries().isEmpty());
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's logic passes every event of the components and the skin
// to the recording or playback handler that takes it, and the errors of
// those handlers to the program's hook.
#include "engine/OperationError.h"
#include "playback/PlaybackSession.h"
#include "tests/support/MainWindowFixture.h"

namespace {

constexpr qint64 kLength = 44100 * 100; // 100 s

class PlaybackInTheProgram : public MainWindowFixture {
protected:
    void SetUp() override
    {
        Main().FormShow();
        filePlay->length = kLength;
        log.Clear();
    }
    PlaybackSession& Playback() { return Main().Playback(); }
    MainWindowState& State() { return Main().State(); }
    void Seed(int count)
    {
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("e%1.wav").arg(i);
            entries.AddItem({name, "00:00:01", "01-01-2026", "/music/" + name});
        }
    }
};

TEST_F(PlaybackInTheProgram, EveryComponentAndSkinEventReachesItsHandler)
{
    Seed(1);
    Playback().StartPlaying();
    ASSERT_TRUE(State().IsPlaying);

    // The player's requests and played blocks each queue a block; its timer
    // moves the time.
    log.Clear();
    emit audioPlayer->OnRequestOnLoadArray();
    emit audioPlayer->OnEndArrayPlay();
    EXPECT_EQ(log.With("AudioPlayer21.QueueBlock").size(), 2);
    emit audioPlayer->OnTimer(44100 * 61, 0, 0);
    EXPECT_EQ(Object("s_time")->text, "00:01:01");

    // The skin's mouse buttons: holding and releasing the seek bar, and
    // releasing the volume slider.
    skin->MouseDown("play_bar");
    EXPECT_FALSE(State().PlayBarTracking);
    Object("play_bar")->position = 0;
    log.Clear();
    skin->MouseUp("play_bar");
    EXPECT_TRUE(State().PlayBarTracking);
    EXPECT_EQ(log.With("AudioFilepaly.Seek"), QStringList{"AudioFilepaly.Seek(0, 3)"});
    Object("spb")->position = 30000;
    skin->MouseUp("spb");
    EXPECT_EQ(audioPlayer->volume, 30000);

    // The end of the file stops the playback.
    emit audioPlayer->OnEndPlay();
    EXPECT_FALSE(State().IsPlaying);

    // The capture's blocks and timer reach the pump.
    State().RecordFileName = dir.Write("take.wav", QByteArray(2048, 'x'));
    capture->blocks = {AudioBlock(4, 0.1f)};
    log.Clear();
    emit capture->OnEndArrayRecord(1);
    EXPECT_EQ(log.Entries().mid(0, 2), QStringList({"AudioRecord1.TakeBlock()", "AudioFileWrite.WriteBlock(4)"}));
    EXPECT_EQ(Object("s_sizeson")->text, "2 KB");
    emit capture->OnTimer(44100 * 3, 1200, 32767);
    EXPECT_EQ(Object("s_time")->text, "00:00:03");
    EXPECT_EQ(barLeft.value, 1200);
    EXPECT_EQ(barRight.value, 32767);
}

TEST_F(PlaybackInTheProgram, AFileThatCannotBeOpenedEndsInTheHookAndLeavesTheProgramIdle)
{
    Seed(1);
    log.failing = {"AudioFilepaly.OpenForReading"};
    EXPECT_THROW(Playback().StartPlaying(), OperationError);
    log.failing.clear();
    // What the application's hook does with the error.
    Main().ApplicationEvents1Exception(nullptr, "Cannot open /music/e0.wav: the file does not exist");
    EXPECT_FALSE(State().IsPlaying);
    EXPECT_FALSE(Object("play_bar")->visible);
    EXPECT_FALSE(Object("s_time")->visible);
    EXPECT_EQ(dialogs.messages, QStringList{"Cannot open /music/e0.wav: the file does not exist"});
    // And it is usable: the next start plays.
    Playback().StartPlaying();
    EXPECT_TRUE(State().IsPlaying);
}

TEST_F(PlaybackInTheProgram, AnErrorInThePlayersEventReachesTheHookAndEndsThePlayback)
{
    Seed(1);
    Playback().StartPlaying();
    log.failing = {"AudioFilepaly.ReadBlock"};
    // Raised as the player raises it; nothing escapes into the event loop.
    EXPECT_NO_THROW(emit audioPlayer->OnRequestOnLoadArray());
    log.failing.clear();
    EXPECT_EQ(dialogs.messages, QStringList{"Scripted failure: AudioFilepaly.ReadBlock(4100)"});
    EXPECT_FALSE(State().IsPlaying);
    EXPECT_FALSE(Object("play_bar")->visible);
}

} // namespace

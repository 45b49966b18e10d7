// SPDX-License-Identifier: GPL-3.0-or-later
// What a playback publishes to its listeners, in order: start, position,
// pause, resume, seek, volume, mute, back and next, and the end of the file;
// and the volume and mute that the session holds.
#include "engine/OperationError.h"
#include "playback/PlaybackSession.h"
#include "tests/support/PlaybackRig.h"
#include "tests/support/PublishedChanges.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// 4,410,000 samples, the figure in every expected PlaybackLength and PlaybackOpened line.
constexpr qint64 kLength = 44100 * 100; // 100 s

class PlaybackEventsTest : public ::testing::Test, public PlaybackRig {
protected:
    void SetUp() override
    {
        filePlay.length = kLength;
        for (int i = 0; i < 3; ++i) {
            const QString name = QStringLiteral("e%1.wav").arg(i);
            entries.AddItem({name, "00:00:01", "01-01-2026", "/music/" + name});
        }
        // The recorder is subscribed before the log is cleared, so the calls made while seeding
        // the list do not appear in any test's expected output.
        Playback().Events().Subscribe(published);
        log.Clear();
    }
    // Sets a skin object's position the way a drag would leave it. The following mouse-up reads
    // this value.
    void SlideTo(const char* name, int position) { Object(name)->position = position; }
    // What a start of entry `row` tells, the stop before it aside.
    static QStringList StartOf(int row)
    {
        const QString file = QStringLiteral("\"/music/e%1.wav\"").arg(row);
        const QString entry = QString::number(row);
        // The expected changes of a start, in order. The length, the format and the zero position
        // are told before PlaybackOpened and PlaybackStarted.
        return {"PlaybackOpening(" + file + ", 0)",
                "CurrentEntry(" + entry + ")",
                "PlaybackLength(4410000)",
                "PlaybackFormat(2, 128000, 44100)",
                "PlaybackPosition(0, 0)",
                "PlayBarPosition(0)",
                "PlaybackOpened(" + entry + ", " + file + ", 4410000)",
                "PlaybackStarted(" + entry + ", " + file + ", 4410000)"};
    }

    PublishedChanges published{log};
};

// The steps run in order on one playback, so each step starts from the state the one before it
// left. A tick of 44100 samples is 1000 ms, and 44100 / 4410000 of 9820 is 98.2, so the bar shows
// 98. Pausing at 88200 gives 2000 ms and 196. Holding the bar with a further tick of 100 gives
// 88300 samples, which is 2002 ms, with no bar position. A release at 4910, half of 9820, seeks to
// 2205000 samples, which is 50000 ms. Volumes are clamped to 0..65534. A step that changes nothing
// publishes nothing.
TEST_F(PlaybackEventsTest, APlaybackPublishesEachChangeAsItHappens)
{
    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList told;
    } const steps[] = {
        {"start the selected entry",
         [&] {
             entries.SetSelected(1, true);
             Playback().StartPlaying();
         },
         StartOf(1)},
        {"a timer tick",
         [&] { Playback().AudioPlayer21Timer(44100, 0, 0); },
         {"PlaybackPosition(44100, 1000)", "PlayBarPosition(98)"}},
        {"pause at the sample the server played",
         [&] {
             audioPlayer.played = 88200;
             Playback().TogglePlayPause();
         },
         {"PlaybackPaused(88200)", "PlaybackPosition(88200, 2000)", "PlayBarPosition(196)"}},
        {"a tick while paused", [&] { Playback().AudioPlayer21Timer(500, 0, 0); }, {}},
        {"resume", [&] { Playback().TogglePlayPause(); }, {"PlaybackResumed(88200)"}},
        {"a tick while the user holds the bar: no bar position",
         [&] {
             Playback().Skin1MouseDown("play_bar");
             Playback().AudioPlayer21Timer(100, 0, 0);
         },
         {"PlaybackPosition(88300, 2002)"}},
        {"seek by releasing the bar",
         [&] {
             SlideTo("play_bar", 4910);
             Playback().Skin1MouseUp("play_bar");
         },
         {"PlaybackPosition(2205000, 50000)", "PlayBarPosition(4910)", "PlaybackSeeked(2205000)"}},
        {"the volume slider, clamped",
         [&] {
             SlideTo("spb", 70000);
             Playback().Skin1MouseUp("spb");
         },
         {"VolumeChanged(65534)"}},
        {"the volume set by a command", [&] { Playback().SetVolume(-5); }, {"VolumeChanged(0)"}},
        {"mute", [&] { Playback().SetSoundSwitch(true); }, {"MuteChanged(true)"}},
        {"next: the playing entry stops, the next one starts", [&] { Playback().PlayNext(); },
         QStringList{"PlaybackStopped()"} + StartOf(2)},
        {"next on the last entry", [&] { Playback().PlayNext(); }, {}},
        {"back", [&] { Playback().PlayPrevious(); }, QStringList{"PlaybackStopped()"} + StartOf(1)},
        {"the end of the file", [&] { Playback().AudioPlayer21EndPlay(); }, {"PlaybackStopped()"}},
        {"an end the player posted before it stopped", [&] { Playback().AudioPlayer21EndPlay(); }, {}},
    };
    for (const Step& step : steps) {
        log.Clear();
        step.act();
        EXPECT_EQ(published.Entries(), step.told) << step.what;
    }
}

TEST_F(PlaybackEventsTest, TheSessionHoldsTheVolumeAndTheSliderShowsIt)
{
    // Start-up: the player's sound becomes the session's.
    audioPlayer.mute = true;
    audioPlayer.volume = 32000;
    // The session takes its volume and mute from the player and publishes them, mute first. The
    // slider then shows the volume, and of spb1 and spb2 only spb1 is shown while muted.
    Playback().ReadPlayerSound();
    EXPECT_EQ(published.Entries(), QStringList({"MuteChanged(true)", "VolumeChanged(32000)"}));
    EXPECT_TRUE(Playback().Muted());
    EXPECT_EQ(Playback().Volume(), 32000);
    EXPECT_EQ(Object("spb")->position, 32000);
    EXPECT_TRUE(Object("spb1")->visible);
    EXPECT_FALSE(Object("spb2")->visible);

    // The user's release: the slider's value, clamped, is the volume, and the
    // slider shows the volume taken.
    const struct {
        // Each slider value is clamped to 0..65534. The player and the slider both get the clamped
        // value, so 65535 becomes 65534 and -1 becomes 0.
        int slider, volume;
    } releases[] = {{30000, 30000}, {65535, 65534}, {-1, 0}};
    for (const auto& r : releases) {
        SlideTo("spb", r.slider);
        Playback().Skin1MouseUp("spb");
        EXPECT_EQ(Playback().Volume(), r.volume) << r.slider;
        EXPECT_EQ(audioPlayer.volume, r.volume) << r.slider;
        EXPECT_EQ(Object("spb")->position, r.volume) << r.slider;
    }

    // A command sets it the same way.
    Playback().SetVolume(40000);
    EXPECT_EQ(audioPlayer.volume, 40000);
    EXPECT_EQ(Object("spb")->position, 40000);
    // Unmuting swaps which of spb1 and spb2 is visible.
    Playback().SetSoundSwitch(false);
    EXPECT_FALSE(Playback().Muted());
    EXPECT_FALSE(audioPlayer.mute);
    EXPECT_FALSE(Object("spb1")->visible);
    EXPECT_TRUE(Object("spb2")->visible);
}

TEST_F(PlaybackEventsTest, LengthAndTimeForAListener)
{
    Playback().StartPlaying();
    EXPECT_EQ(Playback().Length(), kLength);
    // At 44100 Hz, 44100 samples are 1,000,000 microseconds.
    EXPECT_EQ(Playback().Microseconds(44100), 1'000'000);
    // A length that reads differently once playing is told again.
    filePlay.length = kLength + 441;
    log.Clear();
    // The length is read again on a tick. Here 4410441 differs from the length told at the start,
    // so it is published between the position and the bar position.
    Playback().AudioPlayer21Timer(44100, 0, 0);
    EXPECT_EQ(published.Entries(),
              QStringList({"PlaybackPosition(44100, 1000)", "PlaybackLength(4410441)", "PlayBarPosition(98)"}));
    EXPECT_EQ(Playback().Length(), kLength + 441);
}

TEST_F(PlaybackEventsTest, AFailingStopStillPublishesTheStop)
{
    Playback().StartPlaying();
    log.Clear();
    log.failing = {"AudioFilepaly.CloseFile"};
    // The fake makes CloseFile throw. The stop is still published, and the state is no longer
    // playing.
    EXPECT_THROW(Playback().StopPlaying(), OperationError);
    log.failing.clear();
    EXPECT_EQ(published.Entries(), QStringList{"PlaybackStopped()"});
    EXPECT_FALSE(State().IsPlaying);
}

TEST_F(PlaybackEventsTest, ARefusedStartPublishesNothing)
{
    State().IsRecording = true;
    // A recording in progress, and then an empty list, each refuse the start before anything is
    // published.
    Playback().StartPlaying();
    EXPECT_TRUE(published.Entries().isEmpty());
    State().IsRecording = false;
    entries.Clear();
    Playback().StartPlaying();
    EXPECT_TRUE(published.Entries().isEmpty());
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Playback into the private server's default null sink, judged by capturing
// its monitor: the sound arrives whole and at the right pitch, volume and mute
// act on it, stop silences at once, and with the program's feeding rule the
// queue stays bounded and the end is reported once.
#include "engine/pulse/PulseAudioPlayer2.h"
#include "engine/OperationError.h"
#include "engine/pulse/PulseAudioRecord2.h"
#include "tests/pulse/PulseTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

namespace {

const auto* const kKeeper = ::testing::AddGlobalTestEnvironment(new MonitorKeeper);

constexpr int kRate = 44100;
constexpr int kBlock = 4100; // what the program reads per block

// The program's playback loop over an in-memory file: two blocks at start,
// then one per request and one per played block; at the end of the file the
// reader hands out empty blocks.
class Feeder : public QObject {
public:
    Feeder(PulseAudioPlayer2& player, AudioBlock file, int channels)
        : m_player(player), m_file(std::move(file)), m_channels(channels)
    {
        // Direct connections show the thread that emits.
        const auto direct = Qt::DirectConnection;
        connect(
            &player, &TAudioPlayer2::OnRequestOnLoadArray, this,
            [this] {
                ExpectGuiThread();
                ++requests;
                Queue();
            },
            direct);
        connect(
            &player, &TAudioPlayer2::OnEndArrayPlay, this,
            [this] {
                ExpectGuiThread();
                ++played;
                Queue();
            },
            direct);
        connect(
            &player, &TAudioPlayer2::OnEndPlay, this,
            [this] {
                ExpectGuiThread();
                ++ends;
            },
            direct);
        connect(
            &player, &TAudioPlayer2::OnTimer, this,
            [this](qint64 samples, int, int) {
                ExpectGuiThread();
                ticks.push_back(samples);
                maxQueued = std::max(maxQueued, m_player.QueuedFrames());
            },
            direct);
    }
    void Start()
    {
        m_player.SetPcmFormat(kRate, m_channels);
        m_player.StartPlayback();
        Queue();
        Queue();
    }
    void Queue()
    {
        const std::size_t count = std::min<std::size_t>(kBlock * m_channels, m_file.size() - m_position);
        AudioBlock block(m_file.begin() + static_cast<std::ptrdiff_t>(m_position),
                         m_file.begin() + static_cast<std::ptrdiff_t>(m_position + count));
        m_position += count;
        blocksRead += block.empty() ? 0 : 1;
        m_player.QueueBlock(block);
        maxQueued = std::max(maxQueued, m_player.QueuedFrames());
    }

    int requests = 0;
    int played = 0;
    int ends = 0;
    int blocksRead = 0;
    qint64 maxQueued = 0;
    std::vector<qint64> ticks;

private:
    PulseAudioPlayer2& m_player;
    AudioBlock m_file;
    int m_channels;
    std::size_t m_position = 0;
};

// Captures the default sink's monitor while the test plays.
struct Monitor {
    Monitor() : log(capture)
    {
        capture.SetPcmFormat(kRate, 2);
        capture.SetBlockSize(static_cast<int>(capture.DurationToSamples(300)));
        capture.StartCapture();
    }
    AudioBlock Stop()
    {
        PumpEvents(400ms);
        capture.StopCapture();
        return log.Joined();
    }
    PulseAudioRecord2 capture;
    CaptureLog log;
};

TEST(PulseAudioPlayer2, PlaysTheWholeSoundOnceWithBoundedQueueAndOneEnd)
{
    Monitor monitor;
    PulseAudioPlayer2 player;
    const qint64 frames = kRate * 3;
    Feeder feeder(player, Tone(frames, kRate, 2, 1000, 0.5, 0.5), 2);
    feeder.Start();
    ASSERT_TRUE(PumpUntil([&] { return feeder.ends > 0; }, 10s));
    PumpEvents(300ms);
    const AudioBlock sound = monitor.Stop();
    player.StopPlayback();

    EXPECT_EQ(feeder.ends, 1);
    EXPECT_EQ(feeder.played, feeder.blocksRead) << "one OnEndArrayPlay per block with sound";
    ASSERT_FALSE(feeder.ticks.empty());
    EXPECT_EQ(feeder.ticks.back(), frames) << "the last OnTimer counts every frame";
    for (std::size_t i = 1; i < feeder.ticks.size(); ++i)
        ASSERT_GE(feeder.ticks[i], feeder.ticks[i - 1]);
    // A display of whole seconds turns on time: a tick comes just after each
    // period of played sound, and ticks come not much oftener than that.
    const qint64 period = kRate * PulseAudioPlayer2::kTickPeriod.count() / 1000;
    for (qint64 boundary = period; boundary < frames; boundary += period) {
        EXPECT_TRUE(std::any_of(feeder.ticks.begin(), feeder.ticks.end(),
                                [&](qint64 tick) { return tick >= boundary && tick < boundary + kRate / 8; }))
            << "no tick just after " << boundary;
    }
    EXPECT_LE(feeder.ticks.size(), static_cast<std::size_t>(2 * frames / period + 2));
    // Two blocks plus what the low-water mark asks for, never more.
    EXPECT_LE(feeder.maxQueued, kRate * PulseAudioPlayer2::kLowWater.count() / 1000 + 2 * kBlock);

    const auto [first, last] = SoundSpan(sound, 2, 0.1f);
    ASSERT_GE(first, 0);
    EXPECT_NEAR(static_cast<double>(last - first) / kRate, 3.0 - 0.015, 0.02);
    EXPECT_LT(LongestQuietRun(sound, 2, first, last, 0.01f), 10) << "no gap in the played sound";
    EXPECT_NEAR(MeasureFrequency(sound, 2, 0, kRate), 1000.0, 2.0);
}

TEST(PulseAudioPlayer2, VolumeScalesAndMuteSilencesTheOutput)
{
    PulseAudioPlayer2 player;
    EXPECT_EQ(player.GetVolume(), 65535);
    EXPECT_FALSE(player.GetMute());
    for (const int bad : {-1, 65536})
        EXPECT_THROW(player.SetVolume(bad), OperationError) << bad;

    const auto peakAt = [&](int volume, bool mute) {
        player.SetVolume(volume);
        player.SetMute(mute);
        EXPECT_EQ(player.GetVolume(), volume);
        EXPECT_EQ(player.GetMute(), mute);
        Monitor monitor;
        Feeder feeder(player, Tone(kRate, kRate, 2, 440, 0.8, 0.8), 2);
        feeder.Start();
        EXPECT_TRUE(PumpUntil([&] { return feeder.ends > 0; }, 10s));
        player.StopPlayback();
        return SteadyPeak(monitor.Stop(), 2, 0);
    };
    const float full = peakAt(65534, false);
    const float half = peakAt(32767, false);
    const float muted = peakAt(65534, true);
    ASSERT_NEAR(full, 0.8, 0.02);
    // 0..65535 is linear on the server's volume, whose scale is cubic.
    EXPECT_NEAR(half / full, std::pow(32767.0 / 65535.0, 3), 0.01);
    EXPECT_EQ(muted, 0.0f);
}

TEST(PulseAudioPlayer2, VolumeAndMuteChangeTheRunningStream)
{
    PulseAudioPlayer2 player;
    player.SetVolume(65535);
    player.SetMute(false);
    Monitor monitor;
    Feeder feeder(player, Tone(kRate * 3, kRate, 2, 440, 0.8, 0.8), 2);
    feeder.Start();
    PumpEvents(1000ms);
    player.SetMute(true);
    PumpEvents(1000ms);
    player.SetMute(false);
    player.SetVolume(32767);
    ASSERT_TRUE(PumpUntil([&] { return feeder.ends > 0; }, 10s));
    player.StopPlayback();
    player.SetVolume(65535);
    const AudioBlock sound = monitor.Stop();

    // Look at the middle of each second of the tone.
    const auto [first, last] = SoundSpan(sound, 2, 0.05f);
    ASSERT_GE(first, 0);
    const auto peakAround = [&](double second) {
        const auto from = static_cast<std::size_t>(first + static_cast<qint64>((second - 0.2) * kRate)) * 2;
        const auto to = static_cast<std::size_t>(first + static_cast<qint64>((second + 0.2) * kRate)) * 2;
        return SteadyPeak(AudioBlock(sound.begin() + static_cast<std::ptrdiff_t>(from),
                                     sound.begin() + static_cast<std::ptrdiff_t>(std::min(to, sound.size()))),
                          2, 0);
    };
    EXPECT_NEAR(peakAround(0.5), 0.8, 0.02);
    EXPECT_LT(peakAround(1.5), 0.01) << "muted while playing";
    EXPECT_NEAR(peakAround(2.5), 0.8 * 0.125, 0.01) << "half volume while playing";
}

TEST(PulseAudioPlayer2, StopSilencesAtOnceAndStartCountsFromZero)
{
    Monitor monitor;
    PulseAudioPlayer2 player;
    Feeder feeder(player, Tone(kRate * 10, kRate, 2, 440, 0.5, 0.5), 2);
    feeder.Start();
    PumpUntil([&] { return !feeder.ticks.empty() && feeder.ticks.back() > kRate; }, 5s);
    player.StopPlayback();
    const qint64 stoppedAt = feeder.ticks.back();
    // What the server had delivered to the monitor once the stop returned
    // (the stop waits for the server): the sound it holds was played.
    const qint64 deliveredAtStop = monitor.capture.CapturedFrames();
    const std::size_t ticks = feeder.ticks.size();
    const int played = feeder.played;
    const int requests = feeder.requests;
    PumpEvents(600ms);
    EXPECT_EQ(feeder.ticks.size(), ticks) << "no events after StopPlayback";
    EXPECT_EQ(feeder.played, played);
    EXPECT_EQ(feeder.requests, requests);
    EXPECT_EQ(player.QueuedFrames(), 0);

    // Resume as the program does after a pause: start, then answer requests.
    feeder.ticks.clear();
    player.StartPlayback();
    PumpEvents(300ms);
    EXPECT_LT(player.PlayedSamples(), kRate / 2) << "CurrentSamples restarts at 0";
    ASSERT_TRUE(PumpUntil([&] { return feeder.ticks.size() >= 2; }, 5s));
    EXPECT_LT(feeder.ticks.front(), stoppedAt + kRate / 2) << "the first tick counts from 0 again";
    EXPECT_GT(feeder.requests, requests) << "an empty queue asks for blocks";
    player.StopPlayback();
    const AudioBlock sound = monitor.Stop();

    const auto [first, last] = SoundSpan(sound, 2, 0.1f);
    ASSERT_GE(first, 0);
    // The first run ends where the sound first pauses for 0.3 s; it may not
    // run on much past what was played when StopPlayback was called.
    qint64 quiet = 0;
    qint64 end = -1;
    for (qint64 i = first; i <= last && end < 0; ++i) {
        quiet = std::fabs(sound[static_cast<std::size_t>(i * 2)]) < 0.01f ? quiet + 1 : 0;
        if (quiet > kRate * 3 / 10)
            end = i - quiet;
    }
    ASSERT_GT(end, first) << "a silence between the two runs";
    EXPECT_LE(end - first, stoppedAt + kRate * 15 / 100) << "sound went on after StopPlayback";
    // Not cut short either. The last tick is the client's interpolated
    // clock, which runs ahead of the server when a busy machine holds the
    // server back; the server's own delivery to the monitor then sets the
    // floor.
    EXPECT_GE(end - first, std::min(stoppedAt, deliveredAtStop - first) - kRate / 20)
        << "last tick " << stoppedAt << ", delivered to the monitor " << deliveredAtStop - first;
}

TEST(PulseAudioPlayer2, RefusesBlocksAndFormatsItCannotPlay)
{
    PulseAudioPlayer2 player;
    player.SetPcmFormat(kRate, 2);
    EXPECT_THROW(player.QueueBlock(AudioBlock(3, 0.0f)), OperationError) << "not whole stereo frames";
    for (const auto& [rate, channels] : {std::pair{0, 2}, std::pair{44100, 0}, std::pair{44100, 40}})
        EXPECT_THROW(player.SetPcmFormat(rate, channels), OperationError) << rate << "/" << channels;
    EXPECT_EQ(player.SamplesToDuration(kRate), 1000) << "the refused formats left the last good one";
}

} // namespace

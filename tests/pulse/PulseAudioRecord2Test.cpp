// SPDX-License-Identifier: GPL-3.0-or-later
// Capture from the private test server: devices and lines as the server has
// them, blocks of the asked size and format, the tone that was played (by
// paplay, independently of our player), levels, the pause path and a stalled
// GUI thread.
#include "engine/pulse/PulseAudioRecord2.h"
#include "engine/OperationError.h"
#include "tests/pulse/PulseTestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <thread>

using namespace std::chrono_literals;

namespace {

// The environment is registered while this file's statics are initialised, so it is in place
// before any test runs; gtest owns and deletes it.
const auto* const kKeeper = ::testing::AddGlobalTestEnvironment(new MonitorKeeper);

// The names as GetDeviceName reports them; the tests below switch the default between them with
// pactl, using the source names vsink.monitor and vsink2.monitor.
const QString kMonitorA = QStringLiteral("Monitor of Vorel-Sink-A"); // the default source
const QString kMonitorB = QStringLiteral("Monitor of Vorel-Sink-B");

// GetDeviceCount returns the last index, not the size, so the loop includes it. On a match the
// capture is left on that device; with no match it records a failure, returns -1 and stays on the
// last index tried.
int SelectDevice(PulseAudioRecord2& capture, const QString& name)
{
    const int last = capture.GetDeviceCount();
    for (int i = 0; i <= last; ++i) {
        capture.SetDevice(i);
        if (capture.GetDeviceName() == name)
            return i;
    }
    ADD_FAILURE() << "no device " << name.toStdString();
    return -1;
}

// Start as the program does: format, 300 ms blocks, start.
void Start(PulseAudioRecord2& capture, int rate, int channels)
{
    // A fatal ASSERT in this void helper ends only the helper, not the calling test, so callers
    // carry on after a start error and fail later on their own checks. 300 ms at 44100 Hz is 13230
    // frames.
    capture.SetPcmFormat(rate, channels);
    capture.SetBlockSize(static_cast<int>(capture.DurationToSamples(300)));
    capture.StartCapture();
    ASSERT_EQ(capture.GetErrorCode(), 0);
}

TEST(PulseAudioRecord2Devices, ListsEverySourceWithTheServersDefaultLast)
{
    PulseAudioRecord2 capture;
    const int last = capture.GetDeviceCount();
    // pactl prints one line per source; SkipEmptyParts drops the empty piece after the trailing
    // newline, so the list size is the source count, one more than GetDeviceCount.
    const QStringList sources = Pactl({"list", "short", "sources"}).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(last + 1, sources.size());

    QStringList names;
    for (int i = 0; i <= last; ++i) {
        capture.SetDevice(i);
        names << capture.GetDeviceName();
    }
    EXPECT_TRUE(names.contains(kMonitorB));
    EXPECT_EQ(names.last(), kMonitorA);

    // The count is read again after the change, so the last row must follow the server's current
    // default rather than one cached when the object was built.
    Pactl({"set-default-source", "vsink2.monitor"});
    const int again = capture.GetDeviceCount();
    capture.SetDevice(again);
    const QString lastNow = capture.GetDeviceName();
    // The default is restored before the check, so a failed expectation does not leave the server
    // changed for later tests.
    Pactl({"set-default-source", "vsink.monitor"});
    EXPECT_EQ(lastNow, kMonitorB) << "the default source is always the last row";
}

TEST(PulseAudioRecord2Devices, RefusesIndexesOutsideTheListAndKeepsTheDevice)
{
    PulseAudioRecord2 capture;
    const int last = capture.GetDeviceCount();
    SelectDevice(capture, kMonitorB);
    // One below the list, one past it and a far-off value; each refused call must leave the
    // monitor of sink B selected.
    for (const int index : {-1, last + 1, 32767}) {
        EXPECT_THROW(capture.SetDevice(index), OperationError) << index;
        EXPECT_EQ(capture.GetDeviceName(), kMonitorB) << index;
    }
}

TEST(PulseAudioRecord2Lines, SourceWithoutPortsHasOneActiveLineNamedAfterIt)
{
    PulseAudioRecord2 capture;
    SelectDevice(capture, kMonitorB);
    ASSERT_EQ(capture.GetLineCount(), 1);
    // Lines are numbered from 1 here; a source with no ports still reports one line.
    capture.SetLine(1);
    EXPECT_EQ(capture.GetLineName(), kMonitorB);
    EXPECT_TRUE(capture.IsLineSelected());
    EXPECT_NO_THROW(capture.SelectLine(true));
    EXPECT_TRUE(capture.IsLineSelected());

    // 0 is left out on purpose: it is accepted, as the next step shows.
    for (const int line : {-1, 2, 100})
        EXPECT_THROW(capture.SetLine(line), OperationError) << line;
    capture.SetLine(0); // what the program passes when no line reported active
    EXPECT_EQ(capture.GetLineName(), kMonitorB);
}

TEST(PulseAudioRecord2Lines, LineVolumeIsTheSourceVolumeAndActsOnTheSound)
{
    PulseAudioRecord2 capture;
    SelectDevice(capture, kMonitorB);
    capture.SetLine(1);
    const int rate = 44100;
    // Each run sets the line volume, checks that pactl shows the same raw value in its " N /"
    // column, then starts a fresh capture and plays one second of a 0.8 tone into sink B. The 400
    // ms pump lets the last block arrive before the stop.
    const auto levelAt = [&](int volume) {
        capture.SetLineVolume(volume);
        EXPECT_EQ(capture.GetLineVolume(), volume);
        EXPECT_TRUE(Pactl({"get-source-volume", "vsink2.monitor"}).contains(QStringLiteral(" %1 /").arg(volume)));
        CaptureLog log(capture);
        Start(capture, rate, 2);
        Paplay tone(QStringLiteral("vsink2"), Tone(rate, rate, 2, 440, 0.8, 0.8), rate, 2);
        EXPECT_TRUE(tone.Wait(10s));
        PumpEvents(400ms);
        capture.StopCapture();
        return SteadyPeak(log.Joined(), 2, 0);
    };
    // On this side full volume is 65536, the server's own 100 %, not the 0..65535 scale of the
    // player.
    const float full = levelAt(65536);
    const float half = levelAt(32768);
    // Restored so the source is not left at half volume for the tests that follow.
    capture.SetLineVolume(65536);
    ASSERT_NEAR(full, 0.8, 0.02);
    // The server's volume scale is cubic: 50 % is an amplitude of 0.125.
    EXPECT_NEAR(half / full, 0.125, 0.01);
}

TEST(PulseAudioRecord2Lines, VolumeChangedInAMixerIsReportedWithOnGainChange)
{
    PulseAudioRecord2 capture;
    SelectDevice(capture, kMonitorB);
    capture.SetLine(1);
    ASSERT_EQ(capture.GetLineVolume(), 65536);
    std::vector<int> reported;
    // A direct connection runs the lambda on the emitting thread, so ExpectGuiThread checks where
    // the signal is emitted; the capture object is the context, so the connection ends with it.
    QObject::connect(
        &capture, &TAudioRecord2::OnGainChange, &capture,
        [&](int volume) {
            ExpectGuiThread();
            reported.push_back(volume);
        },
        Qt::DirectConnection);
    // A change made outside the component, as a mixer would make it.
    Pactl({"set-source-volume", "vsink2.monitor", "40000"});
    EXPECT_TRUE(PumpUntil([&] { return !reported.empty(); }, 5s));
    capture.SetLineVolume(65536);
    EXPECT_TRUE(PumpUntil([&] { return reported.size() >= 2; }, 5s));
    // Exactly two reports in order: the outside change and the later SetLineVolume, each reported
    // once.
    EXPECT_EQ(reported, (std::vector<int>{40000, 65536}));
}

struct FormatCase {
    int rate;
    int channels;
};

class PulseAudioRecord2Formats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PulseAudioRecord2Formats, BlocksHaveTheAskedSizeAndKeepPaceWithTime)
{
    // The structured binding copies the case's fields so the checks below can use plain names.
    const auto [rate, channels] = GetParam();
    PulseAudioRecord2 capture;
    CaptureLog log(capture);
    Start(capture, rate, channels);
    QElapsedTimer clock;
    clock.start();
    // For example 13230 frames at 44100 Hz, or 240 frames at 800 Hz.
    const qint64 blockFrames = capture.DurationToSamples(300);
    PumpUntil([&] { return log.blocks.size() >= 5; }, 5s);
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    capture.StopCapture();

    ASSERT_GE(log.blocks.size(), 5u);
    for (const AudioBlock& block : log.blocks)
        ASSERT_EQ(static_cast<qint64>(block.size()), blockFrames * channels);
    // Five blocks are 1.5 s of sound; they cannot come much faster or slower.
    EXPECT_NEAR(seconds, 0.3 * static_cast<double>(log.blocks.size()), 0.25);

    ASSERT_GE(log.ticks.size(), 2u);
    const double tickSpan = std::chrono::duration<double>(log.ticks.back().at - log.ticks.front().at).count();
    // Intervals, not ticks, are counted: n ticks over the span give n - 1 intervals.
    const double ticksPerSecond = static_cast<double>(log.ticks.size() - 1) / tickSpan;
    EXPECT_LE(ticksPerSecond, 20.0);
    EXPECT_GE(ticksPerSecond, 8.0);
    for (std::size_t i = 1; i < log.ticks.size(); ++i)
        ASSERT_GE(log.ticks[i].samples, log.ticks[i - 1].samples);
    // The frame count of the last tick, turned into seconds, must track wall time within 0.2 s.
    EXPECT_NEAR(static_cast<double>(log.ticks.back().samples) / rate, seconds, 0.2);
}

INSTANTIATE_TEST_SUITE_P(Formats, PulseAudioRecord2Formats,
                         ::testing::Values(FormatCase{44100, 2}, FormatCase{48000, 1}, FormatCase{22050, 2},
                                           FormatCase{8000, 1}, FormatCase{800, 1}),
                         [](const auto& info) {
                             // Names the cases as, for example, 44100Hz2ch; the 800 Hz mono case
                             // tests a very low rate and very small blocks.
                             return std::to_string(info.param.rate) + "Hz" + std::to_string(info.param.channels) + "ch";
                         });

TEST(PulseAudioRecord2Capture, RecordsThePlayedToneWithItsFrequencyAndLevels)
{
    const int rate = 44100;
    PulseAudioRecord2 capture;
    CaptureLog log(capture);
    Start(capture, rate, 2);
    // Pumping before the tone gives ticks recorded over pure silence.
    PumpEvents(400ms);
    const std::size_t silentTicks = log.ticks.size();
    // 1.5 s of 1000 Hz with the left channel at 0.5 and the right at 0.25, so the two levels can
    // be told apart.
    Paplay tone(QStringLiteral("vsink"), Tone(rate * 3 / 2, rate, 2, 1000, 0.5, 0.25), rate, 2);
    ASSERT_TRUE(tone.Wait(10s));
    PumpEvents(600ms);
    capture.StopCapture();

    ASSERT_GE(silentTicks, 2u);
    for (std::size_t i = 0; i < silentTicks; ++i) {
        EXPECT_EQ(log.ticks[i].left, 0);
        EXPECT_EQ(log.ticks[i].right, 0);
    }
    int maxLeft = 0;
    int maxRight = 0;
    for (const auto& tick : log.ticks) {
        maxLeft = std::max(maxLeft, tick.left);
        maxRight = std::max(maxRight, tick.right);
    }
    // Levels are on a 16-bit scale: 0.5 × 32767 ≈ 16384 and 0.25 × 32767 ≈ 8192.
    EXPECT_NEAR(maxLeft, 16384, 500);
    EXPECT_NEAR(maxRight, 8192, 300);
    // The 600 ms pump after the tone makes the last tick fall in the silence.
    EXPECT_EQ(log.ticks.back().left, 0) << "silence after the tone";

    const AudioBlock sound = log.Joined();
    EXPECT_NEAR(MeasureFrequency(sound, 2, 0, rate), 1000.0, 2.0);
    EXPECT_NEAR(MeasureFrequency(sound, 2, 1, rate), 1000.0, 2.0);
    EXPECT_NEAR(Peak(sound, 2, 0), 0.5, 0.01);
    EXPECT_NEAR(Peak(sound, 2, 1), 0.25, 0.01);
    const auto [first, last] = SoundSpan(sound, 2, 0.1f);
    ASSERT_GE(first, 0);
    // A sink input that starts makes the server drop up to one fragment of
    // its start from the monitor (parecord gets the same).
    EXPECT_NEAR(static_cast<double>(last - first) / rate, 1.5 - 0.015, 0.02);
}

TEST(PulseAudioRecord2Capture, MonoBlocksCarryBothLevelsEqual)
{
    // The server downmixes the 44.1 kHz stereo tone and resamples it to 16 kHz mono for this
    // stream.
    const int rate = 16000;
    PulseAudioRecord2 capture;
    CaptureLog log(capture);
    Start(capture, rate, 1);
    Paplay tone(QStringLiteral("vsink"), Tone(44100, 44100, 2, 500, 0.5, 0.5), 44100, 2);
    ASSERT_TRUE(tone.Wait(10s));
    PumpEvents(300ms);
    capture.StopCapture();
    int maxLevel = 0;
    for (const auto& tick : log.ticks) {
        // In mono the single channel's level is reported on both sides.
        EXPECT_EQ(tick.left, tick.right);
        maxLevel = std::max(maxLevel, tick.left);
    }
    // Resampling to 16 kHz rings where the tone starts, so the peak may pass
    // 0.5 a little; the level must still be the peak of what was delivered.
    const AudioBlock sound = log.Joined();
    EXPECT_NEAR(maxLevel, 16384, 1700);
    EXPECT_NEAR(maxLevel, Peak(sound, 1, 0) * 32767, 1.0);
    EXPECT_NEAR(MeasureFrequency(sound, 1, 0, rate), 500.0, 2.0);
}

TEST(PulseAudioRecord2Capture, StopEndsEventsAtOnceAndTakeBlockThenHasNothingNew)
{
    PulseAudioRecord2 capture;
    CaptureLog log(capture);
    Start(capture, 44100, 2);
    // Once two blocks have arrived the stream is surely running when it is stopped.
    PumpUntil([&] { return log.blocks.size() >= 2; }, 3s);
    capture.StopCapture();
    const std::size_t blocks = log.blocks.size();
    const std::size_t ticks = log.ticks.size();
    // 700 ms covers more than two block periods, so any event left over from the stop would show.
    PumpEvents(700ms);
    EXPECT_EQ(log.blocks.size(), blocks);
    EXPECT_EQ(log.ticks.size(), ticks);
    EXPECT_TRUE(capture.TakeBlock().empty());
    EXPECT_NO_THROW(capture.StopCapture()) << "stopping twice is harmless";
}

TEST(PulseAudioRecord2Capture, PauseRestartsTheCountAndKeepsTheUnfinishedBlock)
{
    const int rate = 44100;
    PulseAudioRecord2 capture;
    CaptureLog log(capture);
    capture.SetPcmFormat(rate, 2);
    // 2 × 44100 = 88200 frames, so neither the 1.2 s run nor the short run after the resume fills
    // a block alone.
    capture.SetBlockSize(2 * rate); // 2 s: neither run alone fills a block
    capture.StartCapture();
    PumpEvents(1200ms);
    capture.StopCapture();
    ASSERT_FALSE(log.ticks.empty());
    // About 1.2 s of frames, near 52920.
    const qint64 firstRun = log.ticks.back().samples;
    EXPECT_TRUE(log.blocks.empty());

    log.ticks.clear();
    capture.StartCapture();
    ASSERT_EQ(capture.GetErrorCode(), 0);
    PumpUntil([&] { return !log.blocks.empty(); }, 3s);
    capture.StopCapture();
    ASSERT_FALSE(log.ticks.empty());
    // The count restarts: the first tick after the resume must be under 11025 frames (0.25 s).
    EXPECT_LT(log.ticks.front().samples, rate / 4) << "CurrentSamples restarts at 0";
    // A single block that combines the frames of both runs.
    ASSERT_EQ(log.blocks.size(), 1u) << "the frames before the pause lead the next block";
    // The block completes once the second run adds the missing 88200 - firstRun frames; for
    // example with firstRun = 52920 the bound is 35280 + 11025 = 46305.
    EXPECT_LT(log.ticks.back().samples, 2 * rate - firstRun + rate / 4);
}

// What TakeRemainingBlock hands out after a stop, until it is empty.
std::vector<AudioBlock> TakeRemaining(PulseAudioRecord2& capture)
{
    std::vector<AudioBlock> rest;
    // An empty block marks the end, so the loop stops at the first empty one.
    for (AudioBlock block = capture.TakeRemainingBlock(); !block.empty(); block = capture.TakeRemainingBlock())
        rest.push_back(std::move(block));
    return rest;
}

qint64 Frames(const std::vector<AudioBlock>& blocks, int channels)
{
    // Samples are summed over all blocks and divided once, which is exact as long as every block
    // holds whole frames.
    qint64 samples = 0;
    for (const AudioBlock& block : blocks)
        samples += static_cast<qint64>(block.size());
    return samples / channels;
}

// After a stop, the blocks taken while recording and what TakeRemainingBlock
// hands out add up to every frame the component received: the complete
// blocks not yet taken first, the unfinished one last.
TEST(PulseAudioRecord2Capture, TheStopHandsOverEveryFrameCaptured)
{
    struct Case {
        const char* what;
        int rate;
        int channels;
        int blockMs;
        // When false, every receiver of OnEndArrayRecord is disconnected, so no block is taken
        // while recording.
        bool takeAnnounced; // as the program does in OnEndArrayRecord
        std::chrono::milliseconds span;
    } const cases[] = {
        {"300 ms blocks taken as announced", 44100, 2, 300, true, 1100ms},
        {"blocks left untaken", 44100, 2, 300, false, 1100ms},
        {"mono, a block longer than the recording", 22050, 1, 2000, true, 700ms},
    };
    for (const Case& c : cases) {
        PulseAudioRecord2 capture;
        CaptureLog log(capture);
        if (!c.takeAnnounced)
            QObject::disconnect(&capture, &TAudioRecord2::OnEndArrayRecord, nullptr, nullptr);
        capture.SetPcmFormat(c.rate, c.channels);
        // In the mono case 2000 ms at 22050 Hz is 44100 frames, more than the 700 ms run can fill.
        const qint64 blockFrames = capture.DurationToSamples(c.blockMs);
        capture.SetBlockSize(static_cast<int>(blockFrames));
        capture.StartCapture();
        ASSERT_EQ(capture.GetErrorCode(), 0) << c.what;
        PumpEvents(c.span / 2);
        // While capturing, TakeRemainingBlock hands out nothing, even with untaken blocks waiting.
        EXPECT_TRUE(capture.TakeRemainingBlock().empty()) << c.what << ": nothing while capturing";
        PumpEvents(c.span / 2);
        capture.StopCapture();

        const std::vector<AudioBlock> rest = TakeRemaining(capture);
        ASSERT_FALSE(rest.empty()) << c.what;
        // All blocks but the last must be full size.
        for (std::size_t i = 0; i + 1 < rest.size(); ++i)
            EXPECT_EQ(static_cast<qint64>(rest[i].size()), blockFrames * c.channels) << c.what << ": block " << i;
        EXPECT_LE(static_cast<qint64>(rest.back().size()), blockFrames * c.channels) << c.what;
        EXPECT_EQ(rest.back().size() % static_cast<std::size_t>(c.channels), 0u) << c.what << ": whole frames";
        // At least half of what the span should give; for 1100 ms at 44100 Hz that is more than
        // 24255 frames.
        EXPECT_GT(capture.CapturedFrames(), capture.DurationToSamples(c.span.count()) / 2) << c.what;
        // Nothing is lost and nothing appears twice between the blocks taken during the run and
        // the ones handed over at the stop.
        EXPECT_EQ(log.FramesDelivered(c.channels) + Frames(rest, c.channels), capture.CapturedFrames()) << c.what;
        if (!c.takeAnnounced) {
            // 1.1 s of 300 ms blocks gives three full blocks plus an unfinished one.
            EXPECT_GE(rest.size(), 3u) << c.what << ": the untaken blocks come first";
        }
        EXPECT_TRUE(capture.TakeRemainingBlock().empty()) << c.what;
        EXPECT_TRUE(capture.TakeBlock().empty()) << c.what;
    }
}

// The frames of a pause lead the next block; a stop after the resume hands
// over both runs' frames, none twice.
TEST(PulseAudioRecord2Capture, StopAfterAPauseHandsOverBothRuns)
{
    PulseAudioRecord2 capture;
    CaptureLog log(capture);
    capture.SetPcmFormat(44100, 2);
    capture.SetBlockSize(static_cast<int>(capture.DurationToSamples(300)));
    capture.StartCapture();
    PumpEvents(500ms);
    capture.StopCapture();
    // Read after each stop. The check below adds the two readings, so each one is taken as the
    // count of its own run alone.
    const qint64 firstRun = capture.CapturedFrames();
    capture.StartCapture();
    ASSERT_EQ(capture.GetErrorCode(), 0);
    PumpEvents(500ms);
    capture.StopCapture();
    const qint64 secondRun = capture.CapturedFrames();
    ASSERT_GT(firstRun, 0);
    ASSERT_GT(secondRun, 0);
    EXPECT_EQ(log.FramesDelivered(2) + Frames(TakeRemaining(capture), 2), firstRun + secondRun);
}

TEST(PulseAudioRecord2Capture, StalledGuiThreadLosesNothing)
{
    const int rate = 44100;
    PulseAudioRecord2 capture;
    CaptureLog log(capture);
    // ErrorHook gathers error messages from the capture, so the check below sees any overrun or
    // loss it reports.
    ErrorHook hook({&capture});
    Start(capture, rate, 2);
    const qint64 blockFrames = capture.DurationToSamples(300);
    QElapsedTimer clock;
    clock.start();
    PumpEvents(300ms);
    Paplay tone(QStringLiteral("vsink"), Tone(rate * 4, rate, 2, 700, 0.5, 0.5), rate, 2);
    // The GUI thread does nothing for 10 s while the tone plays and ends.
    std::this_thread::sleep_for(10s);
    ASSERT_TRUE(tone.Wait(5s));
    // Frames the wall clock says were captured; for example about 10.3 s × 44100 ≈ 454230.
    const qint64 expected = clock.nsecsElapsed() * rate / 1'000'000'000;
    // Pumping stops once the delivered frames are within one unfinished block of that figure.
    PumpUntil([&] { return log.FramesDelivered(2) + blockFrames > expected; }, 3s);
    capture.StopCapture();

    EXPECT_TRUE(hook.Messages().isEmpty()) << hook.Messages().join('\n').toStdString();
    // One block plus 0.1 s of slack is allowed for what is still buffered at the stop.
    EXPECT_GE(log.FramesDelivered(2), expected - blockFrames - rate / 10);
    const AudioBlock sound = log.Joined();
    const auto [first, last] = SoundSpan(sound, 2, 0.1f);
    ASSERT_GE(first, 0);
    EXPECT_NEAR(static_cast<double>(last - first) / rate, 4.0 - 0.015, 0.02) << "the whole tone, nothing cut out";
    EXPECT_LT(LongestQuietRun(sound, 2, first, last, 0.01f), 10);
}

struct BadFormat {
    int rate;
    int channels;
};

TEST(PulseAudioRecord2Capture, RefusesFormatsAndBlockSizesTheServerCannotTake)
{
    PulseAudioRecord2 capture;
    // A zero, a negative and an extremely high rate, plus zero and 33 channels, are all refused.
    for (const BadFormat f :
         {BadFormat{0, 2}, BadFormat{-44100, 2}, BadFormat{44100, 0}, BadFormat{44100, 33}, BadFormat{10'000'000, 2}})
        EXPECT_THROW(capture.SetPcmFormat(f.rate, f.channels), OperationError) << f.rate << "/" << f.channels;
    // 1 << 30 frames is far larger than any block the server can take.
    for (const int size : {0, -1, 1 << 30})
        EXPECT_THROW(capture.SetBlockSize(size), OperationError) << size;
    // The refused calls left the last good setting in place.
    capture.SetBlockSize(capture.DurationToSamples(300));
    capture.StartCapture();
    EXPECT_EQ(capture.GetErrorCode(), 0);
    capture.StopCapture();
}

TEST(PulseAudioRecord2Capture, ConversionsTakeAndGiveCountsBeyond32Bits)
{
    PulseAudioRecord2 capture;
    capture.SetPcmFormat(44100, 2);
    // 44100 × 0.3 = 13230.
    EXPECT_EQ(capture.DurationToSamples(300), 13230);
    // 3e9 / 44100 = 68027.21 s, truncated to whole milliseconds.
    EXPECT_EQ(capture.SamplesToDuration(3'000'000'000LL), 68'027'210); // about 19 h
    // 1e8 ms × 44.1 = 4.41e9 frames, more than 2^32, so the result needs 64 bits.
    EXPECT_EQ(capture.DurationToSamples(100'000'000LL), 4'410'000'000LL);
    // 44099 / 44100 s is 999.98 ms, which truncates to 999.
    EXPECT_EQ(capture.SamplesToDuration(44099), 999) << "milliseconds are truncated";
}

} // namespace

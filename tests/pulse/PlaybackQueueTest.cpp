// SPDX-License-Identifier: GPL-3.0-or-later
// The player's queue without a sound server: the low-water mark and the
// wake below running dry, blocks sent and owed an answer, filling up to the
// mark, the end of the data, the tick just after each whole period of played
// sound, and what a stop and a seek (a stop and a start) leave behind.
#include "engine/pulse/PlaybackQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr int kRate = 44100;
// At 44100 Hz: the mark 1.5 s, running dry 0.25 s.
constexpr qint64 kLowWaterFrames = 66150;
constexpr qint64 kRunningDryFrames = 11025;

// `frames` stereo frames whose samples count up from `first`.
AudioBlock Counting(qint64 frames, float first = 0.0f)
{
    AudioBlock block(static_cast<std::size_t>(frames) * 2);
    std::iota(block.begin(), block.end(), first);
    return block;
}

// A stereo queue at `rate`, its run started.
struct StereoQueue : PlaybackQueue {
    explicit StereoQueue(int rate = kRate)
    {
        SetFormat({rate, 2});
        Start();
    }
};

// Sends as the player does when the server takes `writable` frames; returns
// the samples sent, in order.
AudioBlock Send(PlaybackQueue& queue, qint64 writable)
{
    AudioBlock sent;
    for (auto samples = queue.Next(writable); !samples.empty(); samples = queue.Next(writable)) {
        const auto frames = static_cast<qint64>(samples.size() / 2);
        EXPECT_LE(frames, writable);
        sent.insert(sent.end(), samples.begin(), samples.end());
        queue.Sent(frames);
        writable -= frames;
    }
    return sent;
}

TEST(PlaybackQueueTest, MarksAreSpansOfTheRateInFrames)
{
    struct Case {
        int rate;
        qint64 lowWater;
        qint64 runningDry;
        qint64 period;
    };
    for (const Case& c : {Case{44100, kLowWaterFrames, kRunningDryFrames, 44100}, Case{48000, 72000, 12000, 48000},
                          Case{22050, 33075, 5512, 22050}, Case{8000, 12000, 2000, 8000}}) {
        SCOPED_TRACE(c.rate);
        const StereoQueue queue(c.rate);
        EXPECT_EQ(queue.SpanFrames(PlaybackQueue::kLowWater), c.lowWater);
        EXPECT_EQ(queue.SpanFrames(PlaybackQueue::kRunningDry), c.runningDry);
        EXPECT_EQ(queue.SpanFrames(PlaybackQueue::kTickPeriod), c.period);
    }
}

TEST(PlaybackQueueTest, BelowTheMarkItAsksAndBelowRunningDryItWakes)
{
    // Blocks sent whole and not yet reported count with the queue: the
    // caller answers each with a block.
    struct Case {
        qint64 owed;
        qint64 queued;
        bool request;
        bool wake;
    };
    const Case cases[] = {
        {0, 0, true, true},
        {0, kRunningDryFrames - 1, true, true},
        {0, kRunningDryFrames, true, false},
        {0, kLowWaterFrames - 1, true, false},
        {0, kLowWaterFrames, false, false},
        {kRunningDryFrames, 0, true, false},
        {5000, kRunningDryFrames - 5001, true, true},
        {40000, kLowWaterFrames - 40001, true, false},
        {40000, kLowWaterFrames - 40000, false, false},
        {kLowWaterFrames, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "owed " << c.owed << ", queued " << c.queued);
        StereoQueue queue;
        if (c.owed > 0) {
            queue.Push(Counting(c.owed));
            Send(queue, c.owed);
        }
        if (c.queued > 0)
            queue.Push(Counting(c.queued));
        EXPECT_EQ(queue.QueuedFrames(), c.queued);
        EXPECT_EQ(queue.FramesAhead(), c.owed + c.queued);
        EXPECT_EQ(queue.CheckLevel(), c.wake);
        EXPECT_EQ(queue.RequestPending(), c.request);
        EXPECT_EQ(queue.Full(), !c.request);
    }
}

TEST(PlaybackQueueTest, BlocksSentWholeAreOwedUntilCollected)
{
    StereoQueue queue;
    queue.Push(Counting(1000, 0));
    queue.Push(Counting(1000, 2000));
    queue.Push(Counting(1000, 4000));
    // Three servings of 1500, 700 and the rest: the samples go out in order
    // and a block counts as owed only once it has gone whole.
    struct Step {
        qint64 writable;
        qint64 sent;
        qint64 owed;
    };
    const Step steps[] = {{1500, 1500, 1000}, {700, 700, 2000}, {5000, 800, 3000}};
    AudioBlock all;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.writable);
        const AudioBlock sent = Send(queue, step.writable);
        EXPECT_EQ(static_cast<qint64>(sent.size() / 2), step.sent);
        all.insert(all.end(), sent.begin(), sent.end());
        EXPECT_EQ(queue.FramesAhead() - queue.QueuedFrames(), step.owed);
    }
    EXPECT_EQ(all, Counting(3000));
    EXPECT_EQ(queue.FramesWritten(), 3000);
    EXPECT_EQ(queue.QueuedFrames(), 0);
    EXPECT_EQ(queue.CollectSent(), 3);
    EXPECT_EQ(queue.FramesAhead(), 0) << "reported blocks are answered, no longer owed";
    EXPECT_EQ(queue.CollectSent(), 0);
}

TEST(PlaybackQueueTest, SentBlocksLendTheirStorageAndNanAndLoudSamplesAreTamed)
{
    StereoQueue queue;
    EXPECT_TRUE(queue.TakeSpare().empty());
    std::vector<const float*> storage;
    for (int i = 0; i < 6; ++i) {
        AudioBlock block = Counting(100);
        storage.push_back(block.data());
        queue.Push(std::move(block));
    }
    Send(queue, 600);
    std::vector<const float*> lent;
    for (AudioBlock spare = queue.TakeSpare(); !spare.empty(); spare = queue.TakeSpare())
        lent.push_back(spare.data());
    ASSERT_EQ(lent.size(), PlaybackQueue::kSpareBlocks);
    for (const float* data : lent)
        EXPECT_NE(std::find(storage.begin(), storage.end(), data), storage.end()) << "storage of a sent block";

    const float nan = std::numeric_limits<float>::quiet_NaN();
    AudioBlock copy(8, 9.0f);
    PlaybackQueue::CopyInRange({nan, 2.0f, -3.0f, 0.5f}, copy);
    EXPECT_EQ(copy, (AudioBlock{0.0f, 1.0f, -1.0f, 0.5f}));
}

TEST(PlaybackQueueTest, FillAsksUntilTheMarkAndStopsAtAnUnansweredRequest)
{
    constexpr qint64 kBlock = 4100;
    struct Case {
        const char* what;
        qint64 queued; // before the fill
        bool ended;    // the reader ran dry before
        bool reported; // played blocks were just reported and answered
        qint64 answer; // frames per answer; 0: none, -1: an empty block
        int stopAfter; // the playback stops during this request (0: never)
        int asks;
        bool answered;
    };
    const Case cases[] = {
        {"empty queue fills to the mark", 0, false, false, kBlock, 0, 17, true},
        {"nearly full needs two", 60000, false, false, kBlock, 0, 2, true},
        {"full already", kLowWaterFrames, false, false, kBlock, 0, 0, false},
        {"filled by the answers to reports", kLowWaterFrames, false, true, kBlock, 0, 0, true},
        {"reported, still low, unanswered", 0, false, true, 0, 0, 1, false},
        {"unanswered", 0, false, false, 0, 0, 1, false},
        {"the reader runs dry", 0, false, false, -1, 0, 1, false},
        {"the reader ran dry before", 0, true, false, kBlock, 0, 0, false},
        {"stopped at the third request", 0, false, false, kBlock, 3, 3, true},
        {"stopped at the first request", 0, false, false, kBlock, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StereoQueue queue;
        if (c.queued > 0)
            queue.Push(Counting(c.queued));
        if (c.ended)
            queue.Push(AudioBlock{});
        int asks = 0;
        const bool answered = queue.Fill(c.reported, [&] {
            ++asks;
            if (c.answer != 0)
                queue.Push(c.answer > 0 ? Counting(c.answer) : AudioBlock{});
            return asks != c.stopAfter && asks < 100; // a fill that never ends fails, not hangs
        });
        EXPECT_EQ(asks, c.asks);
        EXPECT_EQ(answered, c.answered);
        EXPECT_LT(queue.QueuedFrames(), kLowWaterFrames + kBlock) << "never more than the mark and a block";
    }
}

TEST(PlaybackQueueTest, TheEmptyBlockEndsTheDataOnceEverythingHasPlayed)
{
    StereoQueue queue;
    queue.Push(Counting(500));
    EXPECT_FALSE(queue.Push(AudioBlock{})) << "the reader ran dry";
    EXPECT_TRUE(queue.Full()) << "nothing more to ask for";
    EXPECT_FALSE(queue.CheckLevel());
    EXPECT_FALSE(queue.RequestPending()) << "far below the mark, yet no request";
    EXPECT_FALSE(queue.DrainDue()) << "500 frames still wait";
    Send(queue, 500);
    EXPECT_TRUE(queue.DrainDue());
    EXPECT_FALSE(queue.Drained(false)) << "called off";
    EXPECT_FALSE(queue.Ended());
    EXPECT_FALSE(queue.ClaimEnd());
    EXPECT_TRUE(queue.Drained(true)) << "wakes the GUI thread";
    EXPECT_TRUE(queue.Ended());
    EXPECT_FALSE(queue.DrainDue());
    EXPECT_TRUE(queue.ClaimEnd());
    EXPECT_FALSE(queue.ClaimEnd()) << "the end is reported once";
    EXPECT_EQ(queue.FramesWritten(), 500) << "the last tick counts every frame";
}

TEST(PlaybackQueueTest, SoundAfterTheEmptyBlockGoesOnAndCallsTheDrainOff)
{
    StereoQueue queue;
    EXPECT_FALSE(queue.Push(Counting(100)));
    queue.Push(AudioBlock{});
    Send(queue, 100);
    ASSERT_TRUE(queue.DrainDue());
    EXPECT_TRUE(queue.Push(Counting(100))) << "a drain asked for must be called off";
    EXPECT_FALSE(queue.DrainDue());
    EXPECT_FALSE(queue.Full());
    EXPECT_TRUE(queue.CheckLevel()) << "below running dry again";
    EXPECT_EQ(queue.FramesHandedOver(), 200);
}

TEST(PlaybackQueueTest, TicksJustAfterEachWholePeriodOfPlayedFrames)
{
    // The wait from `played` to the next whole second of frames, rounded
    // down to milliseconds, plus the margin of 20 ms.
    struct Case {
        int rate;
        qint64 played;
        std::chrono::milliseconds wait;
    };
    const Case cases[] = {
        {44100, 0, 1020ms},     {44100, 1, 1019ms},      {44100, 22050, 520ms}, {44100, 44099, 20ms},
        {44100, 44100, 1020ms}, {44100, 132741, 1010ms}, {48000, 47999, 20ms},  {48000, 24000, 520ms},
        {8000, 7920, 30ms},     {8000, 20000, 520ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rate << " Hz, played " << c.played);
        StereoQueue queue(c.rate);
        EXPECT_EQ(queue.TickWait(c.played), c.wait);
        // The same from a tick that finds the sound at that position (at 0
        // it has not moved since the start), once that much was sent.
        queue.Push(Counting(c.played + 1));
        Send(queue, c.played + 1);
        const PlaybackQueue::Tick tick = queue.NextTick(c.played);
        EXPECT_EQ(tick.played, c.played);
        if (c.played > 0) {
            EXPECT_EQ(tick.wait, c.wait);
        }
    }
}

TEST(PlaybackQueueTest, ThePositionStaysWithinWhatWasWrittenAndAStandingStreamTicksOncePerPeriod)
{
    StereoQueue queue;
    EXPECT_EQ(queue.Running(), 1020ms) << "the first tick just after the first second";
    queue.Push(Counting(100000));
    Send(queue, 60000);
    // The server's clock, read at each tick: what the tick reports and when
    // the next one is due.
    struct Step {
        std::optional<qint64> server;
        qint64 played;
        std::chrono::milliseconds wait;
    };
    const Step steps[] = {
        {44100, 44100, 1020ms},        // just past the boundary
        {44100, 44100, 1000ms},        // stood still: once a period
        {40000, 44100, 1000ms},        // never goes back
        {std::nullopt, 44100, 1000ms}, // no answer from the server
        {80000, 60000, 659ms},         // never beyond what was written
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.server.value_or(-1));
        const PlaybackQueue::Tick tick = queue.NextTick(step.server);
        EXPECT_EQ(tick.played, step.played);
        EXPECT_EQ(tick.wait, step.wait);
        EXPECT_EQ(queue.LastPlayed(), step.played);
    }
}

TEST(PlaybackQueueTest, StopDropsTheQueueAndWhatIsOwedAndKeepsThePosition)
{
    StereoQueue queue;
    queue.Running();
    queue.Push(Counting(30000));
    queue.Push(Counting(30000));
    Send(queue, 40000);
    queue.CheckLevel();
    ASSERT_TRUE(queue.RequestPending());
    ASSERT_EQ(queue.Played(25000), 25000);

    queue.Stop();
    EXPECT_EQ(queue.QueuedFrames(), 0);
    EXPECT_EQ(queue.FramesAhead(), 0) << "nothing owed";
    EXPECT_TRUE(queue.Next(1000).empty());
    EXPECT_EQ(queue.CollectSent(), 0);
    EXPECT_FALSE(queue.RequestPending());
    EXPECT_FALSE(queue.Ended());
    EXPECT_EQ(queue.LastPlayed(), 25000) << "where the pause or seek left off";
}

TEST(PlaybackQueueTest, ASeekStartsAfreshAndAsksAtOnce)
{
    // Played to the end, then sought: a stop and a start.
    StereoQueue queue;
    queue.Running();
    queue.Push(Counting(1000));
    queue.Push(AudioBlock{});
    Send(queue, 1000);
    queue.Drained(true);
    queue.Played(900);
    ASSERT_TRUE(queue.ClaimEnd());

    queue.Stop();
    queue.Start();
    EXPECT_EQ(queue.Running(), 1020ms);
    EXPECT_EQ(queue.LastPlayed(), 0) << "the position restarts at 0";
    EXPECT_EQ(queue.FramesWritten(), 0);
    EXPECT_EQ(queue.FramesHandedOver(), 0);
    EXPECT_FALSE(queue.Full()) << "the data's end belonged to the old place";
    EXPECT_TRUE(queue.CheckLevel()) << "the empty queue wakes the GUI thread at once";
    EXPECT_TRUE(queue.RequestPending());
    queue.Push(Counting(500));
    Send(queue, 500);
    queue.Push(AudioBlock{});
    queue.Drained(true);
    EXPECT_TRUE(queue.ClaimEnd()) << "the new run's end is reported again";
}

TEST(PlaybackQueueTest, ANewFormatCountsFramesByItsChannelsAndDropsTheQueue)
{
    StereoQueue queue;
    queue.Push(Counting(100));
    queue.Push(AudioBlock{});
    queue.SetFormat({kRate, 1});
    EXPECT_EQ(queue.QueuedFrames(), 0);
    EXPECT_FALSE(queue.Full()) << "the end of the data went with it";
    queue.Push(AudioBlock(300, 0.5f));
    EXPECT_EQ(queue.QueuedFrames(), 300) << "mono: a value per frame";
    EXPECT_EQ(queue.Next(100).size(), 100u);
    EXPECT_EQ(queue.Next(1000).size(), 300u);
}

} // namespace

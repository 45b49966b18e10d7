// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/SoundTrigger.h"
#include "recording/SoundActivation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

namespace {

// 1000 frames a second keeps the numbers readable: a window is 50 frames.
constexpr int kRate = 1000;

struct Span {
    double seconds;
    float peak; // of a square wave, so every window's peak is exact
};

// Channel 0 carries the sound; channel 1 a tiny count of the frame, far
// under every level, so that each frame can be told from every other.
AudioBlock Sound(std::initializer_list<Span> spans, qint64 firstFrame = 0)
{
    AudioBlock out;
    qint64 frame = firstFrame;
    for (const Span& span : spans) {
        for (qint64 i = 0; i < std::llround(span.seconds * kRate); ++i, ++frame) {
            out.push_back(i % 2 ? -span.peak : span.peak);
            out.push_back(static_cast<float>(frame) * 1e-7f);
        }
    }
    return out;
}

qint64 FrameOf(float counter)
{
    return std::llround(counter / 1e-7f);
}

std::vector<SoundTrigger::Edge> FeedInPieces(SoundTrigger& trigger, const AudioBlock& audio, qint64 pieceFrames)
{
    std::vector<SoundTrigger::Edge> edges;
    for (qint64 at = 0; at < static_cast<qint64>(audio.size()); at += pieceFrames * 2) {
        const qint64 size = std::min<qint64>(pieceFrames * 2, static_cast<qint64>(audio.size()) - at);
        for (const SoundTrigger::Edge& edge : trigger.Feed(std::span(audio).subspan(at, size)))
            edges.push_back(edge);
    }
    return edges;
}

// Level -20 dBFS (a peak of 0.1), kept down to -23 dBFS (0.0708), hold 1 s.
TEST(SoundTrigger, StartsAtTheWindowThatReachesTheLevelAndEndsAfterTheHold)
{
    using E = SoundTrigger::Edge;
    const struct {
        const char* what;
        AudioBlock audio;
        std::vector<E> edges;
    } cases[] = {
        {"silence", Sound({{3, 0.0f}}), {}},
        {"just under the level never starts", Sound({{3, 0.099f}}), {}},
        {"a burst, then quiet for longer than the hold",
         Sound({{1, 0.0f}, {0.5, 0.5f}, {2, 0.0f}}),
         {{true, 1000}, {false, 2500}}},
        {"sound at the moment of arming", Sound({{0.2, 0.3f}, {1.5, 0.0f}}), {{true, 0}, {false, 1200}}},
        {"exactly the level starts", Sound({{0.5, 0.0f}, {0.1, 0.1f}, {2, 0.0f}}), {{true, 500}, {false, 1600}}},
        {"a gap shorter than the hold keeps one burst",
         Sound({{0.5, 0.5f}, {0.9, 0.0f}, {0.5, 0.5f}, {1.2, 0.0f}}),
         {{true, 0}, {false, 2900}}},
        {"a gap as long as the hold ends it, the next sound starts another",
         Sound({{0.5, 0.5f}, {1.0, 0.0f}, {0.5, 0.5f}, {1.2, 0.0f}}),
         {{true, 0}, {false, 1500}, {true, 1500}, {false, 3000}}},
        {"a level hovering between the two thresholds keeps the burst going",
         Sound({{0.3, 0.5f}, {3, 0.08f}, {1.1, 0.05f}}),
         {{true, 0}, {false, 4300}}},
        {"hovering just under the start level before any burst starts nothing", Sound({{2, 0.08f}}), {}},
    };
    for (const auto& c : cases) {
        for (const qint64 piece : {qint64{7}, qint64{50}, qint64{300}, qint64{100000}}) {
            SoundTrigger trigger(-20, 1, kRate, 2);
            EXPECT_EQ(FeedInPieces(trigger, c.audio, piece), c.edges) << c.what << ", fed " << piece << " at a time";
        }
    }
}

// One sample over the level in the middle of a window starts the burst with
// that window.
TEST(SoundTrigger, ASinglePeakStartsItsWindow)
{
    AudioBlock audio = Sound({{2, 0.0f}});
    audio[1234 * 2] = -0.2f;
    SoundTrigger trigger(-20, 1, kRate, 2);
    const std::vector<SoundTrigger::Edge> edges = trigger.Feed(audio);
    ASSERT_FALSE(edges.empty());
    EXPECT_EQ(edges.front(), (SoundTrigger::Edge{true, 1200}));
}

struct Recorded {
    std::vector<std::pair<qint64, qint64>> bursts; // first frame, frame after the last
    std::vector<std::vector<qint64>> frames;       // each burst's frames, as written
};

Recorded RunThrough(SoundActivation& activation, const AudioBlock& audio, qint64 blockFrames)
{
    Recorded out;
    for (qint64 at = 0; at < static_cast<qint64>(audio.size()); at += blockFrames * 2) {
        const auto end = audio.begin() + std::min<qint64>(at + blockFrames * 2, static_cast<qint64>(audio.size()));
        for (const SoundActivation::Step& step : activation.Take(AudioBlock(audio.begin() + at, end))) {
            switch (step.kind) {
            case SoundActivation::Step::Kind::Begin:
                out.bursts.push_back({step.frame, -1});
                out.frames.emplace_back();
                break;
            case SoundActivation::Step::Kind::Write:
                EXPECT_FALSE(out.frames.empty()) << "audio written outside a burst";
                for (size_t i = 1; i < step.audio.size(); i += 2)
                    out.frames.back().push_back(FrameOf(step.audio[i]));
                break;
            case SoundActivation::Step::Kind::End: out.bursts.back().second = step.frame; break;
            }
        }
    }
    return out;
}

// Each burst's file holds every frame from its first (the pre-roll before
// the window that reached the level, but never before arming or the last
// burst's end) to its end, once and in order.
TEST(SoundActivation, EachBurstBeginsWithItsPrerollAndHoldsEveryFrameOnce)
{
    const struct {
        const char* what;
        int preroll;
        AudioBlock audio;
        std::vector<std::pair<qint64, qint64>> bursts;
    } cases[] = {
        {"pre-roll shorter than the time armed", 2, Sound({{5, 0.0f}, {0.5, 0.5f}, {2, 0.0f}}), {{3000, 6500}}},
        {"pre-roll longer than the time armed", 2, Sound({{0.7, 0.0f}, {0.5, 0.5f}, {2, 0.0f}}), {{0, 2200}}},
        {"no pre-roll", 0, Sound({{1.2, 0.0f}, {0.5, 0.5f}, {2, 0.0f}}), {{1200, 2700}}},
        {"a second burst's pre-roll stops at the first one's end",
         2,
         Sound({{3, 0.0f}, {0.5, 0.5f}, {1.5, 0.0f}, {0.5, 0.5f}, {1.5, 0.0f}}),
         {{1000, 4500}, {4500, 6500}}},
        {"a burst still open when the audio ends", 1, Sound({{2, 0.0f}, {1, 0.5f}}), {{1000, -1}}},
    };
    for (const auto& c : cases) {
        for (const qint64 block : {qint64{300}, qint64{333}, qint64{1000}}) {
            SoundActivation activation({-20, 1, c.preroll, SoundActivation::Action::NewFile}, kRate, 2);
            const Recorded recorded = RunThrough(activation, c.audio, block);
            EXPECT_EQ(recorded.bursts, c.bursts) << c.what << ", blocks of " << block;
            for (size_t b = 0; b < recorded.bursts.size() && b < c.bursts.size(); ++b) {
                const auto [first, end] = c.bursts[b];
                const qint64 last = end < 0 ? static_cast<qint64>(c.audio.size() / 2) : end;
                std::vector<qint64> expected;
                for (qint64 f = first; f < last; ++f)
                    expected.push_back(f);
                EXPECT_EQ(recorded.frames[b], expected) << c.what << ", burst " << b << ", blocks of " << block;
            }
        }
    }
}

// A tape digitised with a hold of two seconds: songs with quiet passages
// and short dropouts inside them, two-second gaps of hiss between them,
// each falling anywhere in the 50 ms windows. One burst per song, each
// holding its whole song, every frame once.
TEST(SoundActivation, ATapeWithTwoSecondGapsComesOutOneBurstPerSong)
{
    const float hiss = 0.0001f;  // -80 dBFS
    const float quiet = 0.0095f; // about -40.5 dBFS: under the level, over the keeping one
    const std::vector<std::vector<Span>> songs{
        {{3.0137, 0.3f}, {1.2, quiet}, {1.0, 0.3f}},
        {{0.8, 0.25f}, {1.5, hiss}, {2.0231, 0.25f}},
        {{0.0419, 0.5f}, {1.9, quiet}, {0.6, 0.05f}},
    };
    std::vector<Span> tape{{1.2, hiss}};
    std::vector<std::pair<qint64, qint64>> songFrames;
    double at = 1.2;
    for (const std::vector<Span>& song : songs) {
        const double start = at;
        for (const Span& span : song) {
            tape.push_back(span);
            at += span.seconds;
        }
        songFrames.push_back({std::llround(start * kRate), std::llround(at * kRate)});
        tape.push_back({2.0, hiss});
        at += 2.0;
    }
    tape.push_back({0.5, hiss}); // the tape runs on past the last hold
    AudioBlock audio;
    qint64 frame = 0;
    for (const Span& span : tape) {
        const AudioBlock part = Sound({span}, frame);
        audio.insert(audio.end(), part.begin(), part.end());
        frame += static_cast<qint64>(part.size()) / 2;
    }
    for (const qint64 block : {qint64{300}, qint64{333}}) {
        SoundActivation activation({-40, 2, 1, SoundActivation::Action::NewFile}, kRate, 2);
        const Recorded recorded = RunThrough(activation, audio, block);
        ASSERT_EQ(recorded.bursts.size(), songs.size()) << "blocks of " << block;
        for (size_t i = 0; i < songs.size(); ++i) {
            const auto [first, end] = recorded.bursts[i];
            EXPECT_LE(first, songFrames[i].first) << "song " << i;
            EXPECT_EQ(end, songFrames[i].second + 2 * kRate) << "song " << i << ": its hold after its last sound";
            ASSERT_FALSE(recorded.frames[i].empty());
            EXPECT_EQ(recorded.frames[i].front(), first);
            EXPECT_EQ(recorded.frames[i].back(), end - 1);
            EXPECT_EQ(static_cast<qint64>(recorded.frames[i].size()), end - first) << "every frame once";
        }
    }
}

// Hours armed in silence keep no more than the pre-roll (and the window
// that may reach back before its block).
TEST(SoundActivation, WhatIsKeptStaysWithinThePreroll)
{
    SoundActivation activation({-20, 1, 2, SoundActivation::Action::NewFile}, kRate, 2);
    const AudioBlock silence = Sound({{0.3, 0.0f}});
    for (int i = 0; i < 1000; ++i) {
        EXPECT_TRUE(activation.Take(silence).empty());
        ASSERT_LE(activation.KeptFrames(), 2000 + 50 + 300);
    }
    EXPECT_GE(activation.KeptFrames(), 2000 + 50);
}

} // namespace

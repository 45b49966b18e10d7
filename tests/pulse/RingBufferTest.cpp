// SPDX-License-Identifier: GPL-3.0-or-later
// The capture ring buffer: order across the wrap, refusal instead of
// overwriting when full, small rests moved to the front, and one writer plus
// one reader thread at once.
#include "engine/pulse/RingBuffer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <thread>
#include <vector>

namespace {

std::vector<float> Sequence(float first, std::size_t count)
{
    std::vector<float> values(count);
    std::iota(values.begin(), values.end(), first);
    return values;
}

TEST(RingBufferTest, KeepsOrderAcrossTheWrap)
{
    RingBuffer ring(8);
    std::vector<float> out(8);
    ASSERT_EQ(ring.Write(Sequence(0, 6).data(), 6), 6u);
    ASSERT_EQ(ring.Read(out.data(), 4), 4u);
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 4), Sequence(0, 4));
    // 2 left; 6 more wrap past the end of the storage.
    ASSERT_EQ(ring.Write(Sequence(6, 6).data(), 6), 6u);
    ASSERT_EQ(ring.Available(), 8u);
    ASSERT_EQ(ring.Read(out.data(), 8), 8u);
    EXPECT_EQ(out, Sequence(4, 8));
    EXPECT_EQ(ring.Available(), 0u);
}

TEST(RingBufferTest, ReadingOntoABlockAppendsInOrderAcrossTheWrap)
{
    RingBuffer ring(8);
    ASSERT_EQ(ring.Write(Sequence(0, 6).data(), 6), 6u);
    std::vector<float> block{-1.0f};
    ASSERT_EQ(ring.ReadAppending(block, 4), 4u);
    ASSERT_EQ(ring.Write(Sequence(6, 6).data(), 6), 6u);
    // Asks for more than there is: takes the 8 left, across the wrap.
    ASSERT_EQ(ring.ReadAppending(block, 20), 8u);
    std::vector<float> expected{-1.0f};
    const std::vector<float> rest = Sequence(0, 12);
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(block, expected);
    EXPECT_EQ(ring.ReadAppending(block, 4), 0u);
    EXPECT_EQ(block.size(), 13u);
}

TEST(RingBufferTest, SmallRestsMovedToTheFrontKeepTheirOrder)
{
    // 64 samples: rests of up to 4 move to the front; larger ones, and one
    // that wraps, stay where they are.
    struct Step {
        std::size_t write;
        std::size_t read;
    };
    const std::vector<std::vector<Step>> cases{
        {{40, 36}, {30, 20}, {50, 60}}, // rest of 4 moves, then 14 stays
        {{60, 50}, {6, 13}, {63, 40}},  // a rest of 3 that wraps stays put
        {{64, 64}, {64, 60}, {60, 64}}, // full, emptied, refilled
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        RingBuffer ring(64);
        float nextIn = 0;
        float nextOut = 0;
        for (const Step& step : cases[c]) {
            const std::size_t room = 64 - ring.Available();
            const std::size_t stored = ring.Write(Sequence(nextIn, step.write).data(), step.write);
            ASSERT_EQ(stored, std::min(step.write, room)) << "case " << c;
            nextIn += static_cast<float>(stored);
            const std::size_t expected = std::min(step.read, ring.Available());
            std::vector<float> out;
            ASSERT_EQ(ring.ReadAppending(out, step.read), expected) << "case " << c;
            EXPECT_EQ(out, Sequence(nextOut, expected)) << "case " << c;
            nextOut += static_cast<float>(expected);
        }
        std::vector<float> rest;
        ring.ReadAppending(rest, 64);
        EXPECT_EQ(rest, Sequence(nextOut, rest.size())) << "case " << c;
        EXPECT_EQ(nextOut + static_cast<float>(rest.size()), nextIn) << "case " << c;
    }
}

TEST(RingBufferTest, FullBufferRefusesInsteadOfOverwriting)
{
    RingBuffer ring(5);
    EXPECT_EQ(ring.Write(Sequence(0, 3).data(), 3), 3u);
    EXPECT_EQ(ring.Write(Sequence(3, 4).data(), 4), 2u) << "only what fits is stored";
    EXPECT_EQ(ring.WriteSilence(1), 0u);
    std::vector<float> out(5);
    ASSERT_EQ(ring.Read(out.data(), 10), 5u);
    EXPECT_EQ(out, Sequence(0, 5)) << "the oldest samples survive an overflow";
    EXPECT_EQ(ring.WriteSilence(2), 2u);
    ASSERT_EQ(ring.Read(out.data(), 2), 2u);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 0.0f);
}

TEST(RingBufferTest, ResizeAndClearEmptyIt)
{
    RingBuffer ring;
    float value = 1.0f;
    EXPECT_EQ(ring.Write(&value, 1), 0u) << "no capacity yet";
    ring.Resize(4);
    EXPECT_EQ(ring.Write(Sequence(0, 3).data(), 3), 3u);
    ring.Clear();
    EXPECT_EQ(ring.Available(), 0u);
    EXPECT_EQ(ring.Write(Sequence(0, 4).data(), 4), 4u);
}

TEST(RingBufferTest, OneWriterAndOneReaderLoseNothing)
{
    // Sample n carries n modulo 2^20 (exact in a float), so the reader can
    // check every value it gets.
    constexpr std::size_t kTotal = 2'000'000;
    constexpr std::size_t kModulus = 1 << 20;
    const auto valueAt = [](std::size_t n) { return static_cast<float>(n % kModulus); };
    RingBuffer ring(1009); // odd size: chunks straddle the wrap at every offset
    std::thread writer([&] {
        std::vector<float> values;
        std::size_t next = 0;
        while (next < kTotal) {
            const std::size_t chunk = std::min<std::size_t>(1 + next % 97, kTotal - next);
            values.resize(chunk);
            for (std::size_t i = 0; i < chunk; ++i)
                values[i] = valueAt(next + i);
            std::size_t done = 0;
            while (done < chunk)
                done += ring.Write(values.data() + done, chunk - done);
            next += chunk;
        }
    });
    std::size_t received = 0;
    std::size_t mismatches = 0;
    std::vector<float> out(64);
    while (received < kTotal) {
        const std::size_t n = ring.Read(out.data(), 1 + received % 64);
        for (std::size_t i = 0; i < n; ++i)
            mismatches += out[i] != valueAt(received + i) ? 1 : 0;
        received += n;
    }
    writer.join();
    EXPECT_EQ(received, kTotal);
    EXPECT_EQ(mismatches, 0u);
}

} // namespace

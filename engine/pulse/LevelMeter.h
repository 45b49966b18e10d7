// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <utility>

// Per-channel peak of the audio seen since the last Take, in the level bars'
// units 0..32767. Add runs on the sound server's thread, Take on the GUI
// thread. The first channel is left, the second right; mono feeds both.
class LevelMeter {
public:
    static constexpr int kFullScale = 32767;

    // samples: interleaved frames of `channels` channels.
    void Add(const float* samples, std::size_t frames, int channels)
    {
        float left = 0.0f;
        float right = 0.0f;
        for (std::size_t i = 0; i < frames; ++i) {
            const float* frame = samples + i * static_cast<std::size_t>(channels);
            left = std::max(left, std::fabs(frame[0]));
            if (channels > 1)
                right = std::max(right, std::fabs(frame[1]));
        }
        if (channels == 1)
            right = left;
        Raise(m_left, ToLevel(left));
        Raise(m_right, ToLevel(right));
    }

    // The peaks since the previous Take; both restart from 0.
    std::pair<int, int> Take()
    {
        return {m_left.exchange(0, std::memory_order_relaxed), m_right.exchange(0, std::memory_order_relaxed)};
    }

private:
    static int ToLevel(float peak)
    {
        // NaN compares false everywhere, so it reads as silence.
        if (!(peak > 0.0f))
            return 0;
        return static_cast<int>(std::lround(std::min(peak, 1.0f) * kFullScale));
    }

    static void Raise(std::atomic<int>& level, int value)
    {
        int current = level.load(std::memory_order_relaxed);
        while (value > current && !level.compare_exchange_weak(current, value, std::memory_order_relaxed)) {}
    }

    std::atomic<int> m_left{0};
    std::atomic<int> m_right{0};
};

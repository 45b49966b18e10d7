// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/SoundTrigger.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

float PeakOfDb(double db)
{
    return static_cast<float>(std::pow(10.0, db / 20.0));
}

// |x| as ordered bits: for every float but NaN, a larger magnitude is a
// larger integer, and a maximum over integers the compiler vectorises.
std::uint32_t MagnitudeBits(float x)
{
    return std::bit_cast<std::uint32_t>(x) & 0x7fffffffu;
}

} // namespace

SoundTrigger::SoundTrigger(int levelDb, int holdSeconds, int rateHz, int channels)
    : m_startPeak(PeakOfDb(levelDb)),
      m_keepPeak(PeakOfDb(levelDb - kKeepBelowDb)),
      m_channels(std::max(channels, 1)),
      m_windowFrames(std::max<qint64>(rateHz / kWindowsPerSecond, 1)),
      m_holdFrames(static_cast<qint64>(holdSeconds) * rateHz)
{
}

std::vector<SoundTrigger::Edge> SoundTrigger::Feed(std::span<const float> interleaved)
{
    std::vector<Edge> edges;
    const qint64 frames = static_cast<qint64>(interleaved.size()) / m_channels;
    const float* sample = interleaved.data();
    const std::uint32_t keep = MagnitudeBits(m_keepPeak);
    const std::uint32_t start = MagnitudeBits(m_startPeak);
    for (qint64 done = 0; done < frames;) {
        const qint64 take = std::min(frames - done, m_windowFrames - m_windowFilled);
        const float* end = sample + take * m_channels;
        // Most of the time nothing comes near the level: one pass over the
        // window's part tells, and only louder parts are looked at frame by
        // frame.
        std::uint32_t loudest = 0;
        for (const float* x = sample; x < end; ++x)
            loudest = std::max(loudest, MagnitudeBits(*x));
        if (loudest >= keep) {
            for (qint64 i = 0; i < take; ++i) {
                std::uint32_t peak = 0;
                for (int c = 0; c < m_channels; ++c)
                    peak = std::max(peak, MagnitudeBits(sample[i * m_channels + c]));
                if (peak >= keep) {
                    if (m_firstKept < 0)
                        m_firstKept = m_frames + i;
                    m_lastKept = m_frames + i;
                    m_windowStarts = m_windowStarts || peak >= start;
                }
            }
        }
        sample = end;
        done += take;
        m_frames += take;
        if ((m_windowFilled += take) == m_windowFrames)
            CloseWindow(edges);
    }
    return edges;
}

void SoundTrigger::CloseWindow(std::vector<Edge>& edges)
{
    const qint64 windowStart = m_frames - m_windowFilled;
    if (m_inBurst) {
        // The hold ran out before this window's sound (if any) came back.
        const qint64 end = m_quietFrom + m_holdFrames;
        const qint64 soundAgain = m_firstKept >= 0 ? m_firstKept : m_frames;
        if (end <= soundAgain && end <= m_frames) {
            m_inBurst = false;
            edges.push_back({false, end});
        } else if (m_lastKept >= 0) {
            m_quietFrom = m_lastKept + 1;
        }
    }
    if (!m_inBurst && m_windowStarts) {
        m_inBurst = true;
        // Never before the end of the burst that ended in this window.
        edges.push_back({true, edges.empty() ? windowStart : std::max(windowStart, edges.back().frame)});
        m_quietFrom = m_lastKept + 1;
    }
    m_windowFilled = 0;
    m_windowStarts = false;
    m_firstKept = -1;
    m_lastKept = -1;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/SoundTrigger.h"

#include <algorithm>
#include <cmath>

namespace {

float PeakOfDb(double db)
{
    return static_cast<float>(std::pow(10.0, db / 20.0));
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
    for (qint64 i = 0; i < frames; ++i) {
        float peak = 0.0f;
        for (int c = 0; c < m_channels; ++c, ++sample)
            peak = std::max(peak, std::abs(*sample));
        if (peak >= m_keepPeak) {
            if (m_firstKept < 0)
                m_firstKept = m_frames;
            m_lastKept = m_frames;
            m_windowStarts = m_windowStarts || peak >= m_startPeak;
        }
        ++m_frames;
        if (++m_windowFilled == m_windowFrames)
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

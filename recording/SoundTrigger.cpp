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
    for (qint64 done = 0; done < frames;) {
        const qint64 take = std::min(frames - done, m_windowFrames - m_windowFilled);
        for (const float* end = sample + take * m_channels; sample < end; ++sample)
            m_windowPeak = std::max(m_windowPeak, std::abs(*sample));
        done += take;
        m_frames += take;
        m_windowFilled += take;
        if (m_windowFilled == m_windowFrames)
            CloseWindow(edges);
    }
    return edges;
}

void SoundTrigger::CloseWindow(std::vector<Edge>& edges)
{
    const qint64 windowStart = m_frames - m_windowFilled;
    if (!m_inBurst) {
        if (m_windowPeak >= m_startPeak) {
            m_inBurst = true;
            m_quietFrames = 0;
            edges.push_back({true, windowStart});
        }
    } else if (m_windowPeak >= m_keepPeak) {
        m_quietFrames = 0;
    } else if ((m_quietFrames += m_windowFilled) >= m_holdFrames) {
        m_inBurst = false;
        edges.push_back({false, m_frames});
    }
    m_windowFilled = 0;
    m_windowPeak = 0.0f;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/InputMonitor.h"

#include "mainwindow/MainWindowState.h"

#include <algorithm>

InputMonitor::InputMonitor(MainWindowState& state, const ObserverList<RecordingObserver>& events)
    : m_state(state), m_events(events)
{
}

void InputMonitor::Began(const PcmFormat& format, int prerollSeconds)
{
    m_format = format;
    m_prerollSeconds = std::max(prerollSeconds, 0);
    m_prerollFrames = static_cast<qint64>(std::max(prerollSeconds, 0)) * format.first;
    // The capture's latest count may run ahead of the blocks taken by the
    // unfinished block and any not yet handed over: two blocks' worth more
    // than the pre-record are kept.
    const qint64 slack = m_prerollFrames > 0 ? 2 * format.first : 0;
    m_kept = KeptAudio(format.second, m_prerollFrames + slack);
    m_taken = 0;
    m_heard = 0;
    m_state.Listening = true;
    m_events.Publish(&RecordingObserver::ListeningChanged, true);
}

void InputMonitor::Ended()
{
    if (!m_format)
        return;
    m_format.reset();
    m_kept = KeptAudio(1, 0);
    m_state.Listening = false;
    m_events.Publish(&RecordingObserver::ListeningChanged, false);
}

void InputMonitor::TakeBlock(const AudioBlock& block)
{
    if (!m_format)
        return;
    const int channels = std::max(m_format->second, 1);
    const qint64 frames = static_cast<qint64>(block.size()) / channels;
    if (m_prerollFrames > 0)
        m_kept.Keep(block.data(), frames, m_taken);
    m_taken += frames;
}

void InputMonitor::Heard(qint64 capturedFrames)
{
    m_heard = std::max(capturedFrames, m_taken);
}

AudioBlock InputMonitor::TakePreroll()
{
    if (m_prerollFrames <= 0)
        return {};
    return m_kept.TakeFrom(std::max<qint64>(std::max(m_heard, m_taken) - m_prerollFrames, 0));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/CapturePump.h"

#include "engine/OperationError.h"
#include "engine/TAudioFile2.h"
#include "engine/TAudioRecord2.h"
#include "mainwindow/MainWindowState.h"
#include "recording/InputMonitor.h"

#include <QFile>

CapturePump::CapturePump(MainWindowState& state, const ObserverList<RecordingObserver>& events, TAudioRecord2& capture,
                         TAudioFile2& writer)
    : m_state(state), m_events(events), m_capture(capture), m_writer(writer)
{
}

void CapturePump::AudioRecord1EndArrayRecord(int /*nBlock*/)
{
    const AudioBlock block = m_capture.TakeBlock();
    if (UpperBound(block) < 1)
        return;
    if (m_state.Listening) {
        if (monitor)
            monitor->TakeBlock(block);
        return;
    }
    if (m_state.Armed && armedBlocks) {
        // Judged first; only a burst still being written has a size to
        // show (its end may have ended the whole recording).
        armedBlocks(block);
        if (m_state.ArmedWaiting || !m_state.IsRecording)
            return;
    } else if (recordedBlocks) {
        const bool recording = m_state.IsRecording;
        recordedBlocks(block);
        // A limit may have ended the recording.
        if (recording && !m_state.IsRecording)
            return;
    } else {
        m_writer.WriteBlock(block);
    }
    if (!m_state.DisplayEnabled)
        return;
    QFile file(m_state.RecordFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw OperationError(
            QStringLiteral("Cannot read the size of %1: %2").arg(m_state.RecordFileName, file.errorString()));
    m_events.Publish(&RecordingObserver::RecordingFileSize, file.size());
}

void CapturePump::AudioRecord1Timer(qint64 currentSamples, int levelLeft, int levelRight)
{
    if (m_state.DisplayEnabled)
        m_events.Publish(&RecordingObserver::RecordingLevels, levelLeft, levelRight);
    if (m_state.Listening && monitor)
        monitor->Heard(currentSamples);
    // Listening, or armed and waiting, nothing is recorded: no time passes
    // in a file.
    if (m_state.Listening || m_state.ArmedWaiting)
        return;
    m_state.SampleCount = m_state.SampleBase + currentSamples;
    const qint64 milliseconds = m_capture.SamplesToDuration(m_state.SampleCount);
    if (!m_state.DisplayEnabled)
        return;
    m_events.Publish(&RecordingObserver::RecordingPosition, m_state.SampleCount, milliseconds);
}

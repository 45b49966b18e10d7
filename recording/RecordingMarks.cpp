// SPDX-License-Identifier: GPL-3.0-or-later
// Markers in the sound being recorded: kept for the file (a WAV's cue
// points) and in a CUE sheet beside it, or, where markers start files, a
// split at each one.
#include "engine/OperationError.h"
#include "engine/TAudioFile2.h"
#include "engine/TAudioRecord2.h"
#include "mainwindow/MainWindowState.h"
#include "playback/RecordingTags.h"
#include "recording/CueSheet.h"
#include "recording/RecordingSession.h"

#include <algorithm>

void RecordingSession::Mark()
{
    MainWindowState& state = m_with.state;
    if (!state.IsRecording || state.RecordPaused || state.ArmedWaiting || !m_with.writer.IsOpen())
        return;
    // The capture's count (told several times a second) runs ahead of the
    // blocks written by what it holds, at most a block (more while armed,
    // as a burst's sound waits to be judged).
    const qint64 written = FileFrames();
    const qint64 held = m_armed ? state.SampleCount : written + m_with.capture.DurationToSamples(kBlockMilliseconds);
    qint64 frame = std::clamp(state.SampleCount, written, std::max(held, written));
    const int rate = std::max(m_with.writer.GetPcmFormatFirst(), 1);
    // A CD frame apart, so that the sheet's tracks all have a length.
    const qint64 cdFrame = (rate + CueSheet::kFramesPerSecond - 1) / CueSheet::kFramesPerSecond;
    frame = std::max(frame, m_lastMark + cdFrame);
    m_lastMark = frame;
    ++m_markersMade;
    if (m_limits && m_limitSettings.atMarkers) {
        m_limits->SplitAt(m_limits->RecordedFrames() + frame - written);
        m_events.Publish(&RecordingObserver::RecordingMarked, m_markersMade, frame);
        return;
    }
    m_markers.push_back(frame);
    m_events.Publish(&RecordingObserver::RecordingMarked, static_cast<int>(m_markers.size()), frame);
    WriteCueSheet();
}

void RecordingSession::BeginFile()
{
    m_fileValues = 0;
    m_lastMark = 0;
    m_markers.clear();
    m_sheetPath.clear();
    m_sheetFailureTold = false;
}

// The file is about to be completed: its markers are those inside its
// sound (a limit may have cut the sound short of the last ones).
void RecordingSession::FinishMarkers()
{
    if (m_markers.empty())
        return;
    const qint64 frames = FileFrames();
    const auto past = std::find_if(m_markers.begin(), m_markers.end(), [frames](qint64 at) { return at >= frames; });
    const bool cut = past != m_markers.end();
    m_markers.erase(past, m_markers.end());
    for (const qint64 frame : m_markers)
        m_with.writer.AddMarker(frame);
    if (!cut)
        return;
    // The file is finished whatever becomes of its sheet.
    try {
        WriteCueSheet();
    } catch (const OperationError&) {
    }
}

void RecordingSession::WriteCueSheet()
{
    const QString& file = m_with.state.RecordFileName;
    if (m_sheetPath.isEmpty())
        m_sheetPath = CueSheet::PathFor(file);
    try {
        if (m_sheetPath.isEmpty())
            throw OperationError(
                QStringLiteral("Cannot write the CUE sheet of %1: other files already have the names it could take")
                    .arg(file));
        const CueSheet sheet(file, WithoutPlaceholders(StoredRecordingTags(m_with.settings)),
                             m_with.writer.GetPcmFormatFirst(), m_markers);
        CueSheet::Write(m_sheetPath, sheet.Text());
    } catch (const OperationError&) {
        if (!std::exchange(m_sheetFailureTold, true))
            throw;
    }
}

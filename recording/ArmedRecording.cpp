// SPDX-License-Identifier: GPL-3.0-or-later
// The recording session armed to record by sound: capture runs from the
// record key on, and each burst of sound becomes a recording of its own (or
// goes on in the same file, or ends the session, as the settings say).
#include "engine/OperationError.h"
#include "engine/TAudioFile2.h"
#include "engine/TAudioRecord2.h"
#include "mainwindow/MainWindowState.h"
#include "playback/RecordingTags.h"
#include "playback/RecordingsList.h"
#include "recording/NameInUse.h"
#include "recording/OutputNames.h"
#include "recording/RecordingSession.h"
#include "recording/SoundActivation.h"
#include "settings/SettingsIni.h"

#include <QDir>
#include <QFileInfo>

void RecordingSession::Arm()
{
    MainWindowState& state = m_with.state;
    // The name chosen for the first burst: a user's name is kept for
    // numbering the later ones; a date-and-time one gives folder and
    // extension, each burst being named for its own first moment.
    m_armedName = state.RecordFileName;
    m_armed = std::make_unique<SoundActivation>(SoundActivation::Stored(m_with.settings),
                                                m_with.writer.GetPcmFormatFirst(), m_with.writer.GetPcmFormatSecond());
    m_fileFrames = 0;
    state.SampleCount = 0;
    state.SampleBase = 0;
    state.IsRecording = true;
    state.RecordPaused = false;
    state.Armed = true;
    state.ArmedWaiting = true;
    m_events.Publish(&RecordingObserver::RecordingArmed);
    StartCaptureInWriterFormat();
}

void RecordingSession::TakeArmedBlock(const AudioBlock& block)
{
    if (!m_armed)
        return;
    for (SoundActivation::Step& step : m_armed->Take(block)) {
        switch (step.kind) {
        case SoundActivation::Step::Kind::Begin: BeginBurst(step.frame); break;
        case SoundActivation::Step::Kind::Write:
            m_with.writer.WriteBlock(step.audio);
            m_fileFrames += static_cast<qint64>(step.audio.size()) / std::max(m_with.writer.GetPcmFormatSecond(), 1);
            break;
        case SoundActivation::Step::Kind::End: EndBurst(); break;
        }
        // The end of a burst may have ended the session.
        if (!m_armed)
            return;
    }
}

void RecordingSession::BeginBurst(qint64 firstFrame)
{
    MainWindowState& state = m_with.state;
    // The display counts the file's time: from the burst's first frame on
    // (the capture counts from arming), after what the file holds.
    state.SampleBase = m_fileFrames - firstFrame;
    state.ArmedWaiting = false;
    if (m_with.writer.IsOpen()) {
        // Pausing between bursts: the file goes on.
        m_events.Publish(&RecordingObserver::RecordingResumed);
        return;
    }
    if (m_armedCustomName) {
        state.RecordFileName = m_armedName;
    } else {
        // Named for the moment its first frame was captured.
        const qint64 ago = m_with.capture.SamplesToDuration(m_armed->FramesTaken() - firstFrame);
        const QFileInfo first(m_armedName);
        state.RecordFileName =
            first.path() + QDir::separator() + DateTimeFileName(Now().addMSecs(-ago)) + "." + first.suffix();
    }
    // Unattended: a taken name is numbered, never asked about.
    CreateRecordingFile(StartedBy::Rule);
    m_fileFrames = 0;
    state.SampleBase = -firstFrame;
    m_events.Publish(&RecordingObserver::RecordingStarted, state.RecordFileName);
}

void RecordingSession::EndBurst()
{
    MainWindowState& state = m_with.state;
    switch (m_armed->Configured().action) {
    case SoundActivation::Action::Stop: StopRecording(); return;
    case SoundActivation::Action::NewFile: FinishBurstFile(); break;
    case SoundActivation::Action::Pause: break;
    }
    state.ArmedWaiting = true;
    m_events.Publish(&RecordingObserver::RecordingArmed);
}

// The burst's file is complete: listed and tagged as a recording is.
void RecordingSession::FinishBurstFile()
{
    MainWindowState& state = m_with.state;
    const QString file = state.RecordFileName;
    m_with.writer.CloseFile();
    state.AddingRecording = true;
    try {
        m_with.list.AddListEntries();
        WriteRecordingTags(m_with.settings, m_with.information, file);
    } catch (...) {
        state.AddingRecording = false;
        throw;
    }
    state.AddingRecording = false;
    m_events.Publish(&RecordingObserver::RecordingStopped, file, true);
}

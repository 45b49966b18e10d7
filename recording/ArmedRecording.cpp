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
#include "recording/RecordingSession.h"
#include "recording/SoundActivation.h"
#include "settings/SettingsIni.h"

void RecordingSession::Arm()
{
    MainWindowState& state = m_with.state;
    // Each burst is named as the first file of a recording: a user's name
    // is numbered for the later ones, a date-and-time one is the burst's
    // own first moment.
    m_burstLimited = false;
    m_armed = std::make_unique<SoundActivation>(SoundActivation::Stored(m_with.settings),
                                                m_with.writer.GetPcmFormatFirst(), m_with.writer.GetPcmFormatSecond());
    m_markersMade = 0;
    BeginFile();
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
            // A burst past its limit is let go until it ends.
            if (!m_burstLimited && !WriteSound(step.audio))
                EndBurstAtLimit();
            break;
        case SoundActivation::Step::Kind::End:
            if (!std::exchange(m_burstLimited, false))
                EndBurst();
            break;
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
    state.SampleBase = FileFrames() - firstFrame;
    state.ArmedWaiting = false;
    // The moment its first frame was captured.
    const QDateTime begun = Now().addMSecs(-m_with.capture.SamplesToDuration(m_armed->FramesTaken() - firstFrame));
    if (m_with.writer.IsOpen()) {
        // Pausing between bursts: the file goes on.
        if (m_limits)
            m_limits->Resume(begun);
        m_events.Publish(&RecordingObserver::RecordingResumed);
        TellStopTime(begun);
        return;
    }
    state.RecordFileName = LaterFileName(begun);
    // Unattended: a taken name is numbered, never asked about.
    CreateRecordingFile(StartedBy::Rule);
    BeginFile();
    // Each burst is a recording of its own, its files numbered from 1.
    m_markersMade = 0;
    m_track = m_limitSettings.atMarkers ? 1 : 0;
    state.SampleBase = -firstFrame;
    SetUpLimits(begun);
    m_events.Publish(&RecordingObserver::RecordingStarted, state.RecordFileName);
    m_events.Publish(&RecordingObserver::RecordingFileBegun, state.RecordFileName, FileCause::Sound);
    TellStopTime(begun);
}

void RecordingSession::EndBurst()
{
    MainWindowState& state = m_with.state;
    switch (m_armed->Configured().action) {
    case SoundActivation::Action::Stop: StopRecording(FileCause::Sound); return;
    case SoundActivation::Action::NewFile:
        FinishFile(FileCause::Sound);
        m_events.Publish(&RecordingObserver::RecordingStopped, state.RecordFileName, true);
        break;
    case SoundActivation::Action::Pause: break;
    }
    state.ArmedWaiting = true;
    m_events.Publish(&RecordingObserver::RecordingArmed);
}

// A limit ends the burst's file; the next burst begins a new one (or, as
// the end of a burst would, the session ends).
void RecordingSession::EndBurstAtLimit()
{
    MainWindowState& state = m_with.state;
    if (m_armed->Configured().action == SoundActivation::Action::Stop) {
        m_with.capture.StopCapture();
        DiscardCaptured();
        m_armed->TakeUnsettled();
        StopRecording(FileCause::Limit);
        return;
    }
    FinishFile(FileCause::Limit);
    m_events.Publish(&RecordingObserver::RecordingStopped, state.RecordFileName, true);
    m_limits.reset();
    m_burstLimited = true;
    state.ArmedWaiting = true;
    m_events.Publish(&RecordingObserver::RecordingArmed);
}

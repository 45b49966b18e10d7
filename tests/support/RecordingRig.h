// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recording/CapturePump.h"
#include "recording/RecordingSession.h"
#include "settings/SettingsDialog.h"
#include "tests/support/FakeSetWindow.h"
#include "tests/support/PlaybackRig.h"

// The recording layer over fakes: the recording session and the capture
// pump, with what they work with: the playback layer (every finished
// recording goes to the list), the settings dialog's logic (a new recording
// saves it first) and fakes of the capture, writer, MP3 settings and tag
// writer. StartUp puts the stored settings into the dialog, as start-up
// does; tests write the settings file before it.
class RecordingRig : public PlaybackRig {
public:
    RecordingRig()
    {
        setWindow.Connect(m_settingsDialog);
        m_recording.Events().Subscribe(Display());
        m_pump.armedBlocks = [this](const AudioBlock& block) { m_recording.TakeArmedBlock(block); };
        m_pump.recordedBlocks = [this](const AudioBlock& block) { m_recording.TakeRecordedBlock(block); };
    }

    void StartUp()
    {
        m_settingsDialog.LoadSettings();
        log.Clear();
    }

    SettingsDialog& SetDialog() { return m_settingsDialog; }
    RecordingSession& Recording() { return m_recording; }
    CapturePump& Pump() { return m_pump; }

    fake::AudioRecord capture{log};
    fake::AudioFile fileWrite{log, QStringLiteral("AudioFileWrite")};
    fake::LameEnc mp3{log};
    fake::AudioInformation information{log};
    FakeSetWindow setWindow;
    FakeDirWindow dirWindow;

private:
    SettingsDialog m_settingsDialog{{setWindow, dirWindow, capture, fileWrite, Settings(), dialogs, skin,
                                     State().SettingsWindowOpen, State().IsRecording, State().RecordPaused}};
    RecordingSession m_recording{
        {State(), Settings(), dialogs, capture, fileWrite, mp3, information, m_settingsDialog, List()}};
    CapturePump m_pump{State(), m_recording.Events(), capture, fileWrite};
};

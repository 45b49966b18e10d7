// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ISkin.h"

#include <QString>
#include <QtGlobal>

// The process-wide state (the settings store SettingsIni is held beside it) of the main window, read by start-up,
// display, recording, playback and dispatch. Each field has one writer, named below; the others only read it.
// Counters are in samples (frames). IsRecording and IsPlaying stay true while paused; a recording and a playback
// are never open at once.
struct MainWindowState {
    // The recording (RecordingSession, CapturePump).
    bool IsRecording = false;
    bool RecordPaused = false;
    // Armed to record by sound (IsRecording is true all the while): capture runs and each burst of sound is
    // recorded; ArmedWaiting while no burst is being written.
    bool Armed = false;
    bool ArmedWaiting = false;
    // The input is listened to while nothing records or plays (InputMonitor): capture runs for the level bars
    // and the pre-record, nothing is written.
    bool Listening = false;
    // True only while stopping a recording hands the file to the list.
    bool AddingRecording = false;
    QString RecordFileName;
    // The playback (PlaybackSession).
    bool IsPlaying = false;
    bool PlayPaused = false;
    int PlayItemIndex = 0;
    int PlayBlockSize = 0;
    // The seek bar follows the playback position (false while the user holds it).
    bool PlayBarTracking = true;
    // Whichever of the two is open: the recording's or the playback's position, and where it counts from after a
    // pause (or a seek).
    qint64 SampleBase = 0;
    qint64 SampleCount = 0;
    // Start-up: component events may update the display.
    bool DisplayEnabled = false;
    // The windows' own logic: SettingsDialog, and the list and tag windows' reports to Tfm_main.
    bool SettingsWindowOpen = false;
    bool ListWindowOpen = false;
    bool TagWindowOpen = false;
    // The display (MainDisplay): the progress image's bounds.
    SkinRect ProgressRect;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ISkin.h"

#include <QString>
#include <QtGlobal>

// The process-wide state (the settings store SettingsIni is held beside it) of the main window, shared by start-up,
// display, recording, playback and dispatch. Counters are in samples (frames). IsRecording and IsPlaying stay true
// while paused; a recording and a playback are never open at once.
struct MainWindowState {
    bool IsRecording = false;
    bool RecordPaused = false;
    bool IsPlaying = false;
    bool PlayPaused = false;
    // True only while stopping a recording hands the file to the list.
    bool AddingRecording = false;
    // The seek bar follows the playback position (false while the user holds it).
    bool PlayBarTracking = false;
    // Component events may update the display.
    bool DisplayEnabled = false;
    bool SettingsWindowOpen = false;
    bool ListWindowOpen = false;
    bool TagWindowOpen = false;
    qint64 SampleBase = 0;
    qint64 SampleCount = 0;
    int PlayItemIndex = 0;
    int PlayBlockSize = 0;
    SkinRect ProgressRect;
    QString RecordFileName;
};

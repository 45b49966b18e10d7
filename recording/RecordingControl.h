// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// What a rule that starts and stops recordings by itself (the schedule, and
// any trigger or limit beside it) acts on. The application hands it the
// recording session's operations; a rule never owns the session.
struct RecordingControl {
    // StartRecording: may refuse (playback open) and leave nothing
    // recording, or throw OperationError.
    std::function<void()> start;
    // StopRecording: closes whatever recording is open.
    std::function<void()> stop;
    // Whether a recording is open (paused or not).
    std::function<bool()> isRecording;
};

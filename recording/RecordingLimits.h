// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class SettingsIni;

// When a recording stops by itself: after so many seconds of sound (pauses
// do not count) or before its file passes a size ("[limit] duration",
// "[limit] size"; 0 for none). Counts in, verdicts out.
class RecordingLimits {
public:
    struct Settings {
        int durationSeconds = 0;
        int sizeMegabytes = 0;
    };
    // The stored settings, each brought into its range.
    static Settings Stored(const SettingsIni& store);

    RecordingLimits(const Settings& settings, int rateHz);

    bool Any() const { return m_durationFrames > 0 || m_sizeBytes > 0; }
    // Frames of sound the recording may still take after `recorded`; -1
    // for no end.
    qint64 FramesLeft(qint64 recorded) const;
    // Whether the next block, judged by the largest a block has made the
    // file grow so far, would take the file past the size.
    bool NextBlockPassesSize(qint64 fileBytes, qint64 largestBlockBytes) const;

private:
    qint64 m_durationFrames = 0;
    qint64 m_sizeBytes = 0;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// What began or ended a file of a recording: a person, the schedule, the
// sound (a burst), a limit, a split, or a failure (a full disk, a device
// gone).
enum class FileCause { Hand, Schedule, Sound, Limit, Split, Failure };

// What a recording publishes, for the main display and any other listener
// (a media-player service, desktop notifications). Every change has an
// empty default, so a listener overrides only what it shows. Positions are
// in samples (frames) counted across pauses, with their duration as the
// capture component reckons it.
class RecordingObserver {
public:
    // The format of the recording about to start, as the user reads it
    // (" 44KHz, Stereo, VBR Quality 98"). Told once the format is set up,
    // before the codec may still refuse it or the user decline to overwrite.
    virtual void RecordingFormat(const QString& /*description*/) {}
    // Armed to record by sound, and waiting for it: capture runs, levels
    // come in, nothing is written. Told at arming and after each burst.
    virtual void RecordingArmed() {}
    // The input is listened to while idle (capture runs, levels come in,
    // nothing is written), or no longer is.
    virtual void ListeningChanged(bool /*listening*/) {}
    // Sound is being written into file (its full path).
    virtual void RecordingStarted(const QString& /*file*/) {}
    virtual void RecordingPaused() {}
    virtual void RecordingResumed() {}
    // The session is closed, in any state and also when closing failed.
    // file is the recording's path when one was open (empty otherwise);
    // listed tells that it was completed and handed to the list.
    virtual void RecordingStopped(const QString& /*file*/, bool /*listed*/) {}
    // A file of the recording was created (after RecordingStarted for it),
    // and by what: the first one, a split's next part, a burst's file.
    virtual void RecordingFileBegun(const QString& /*file*/, FileCause /*by*/) {}
    // A file of the recording is complete and listed, holding `milliseconds`
    // of sound, and what ended it: a split's part or a burst's file while the
    // recording goes on, or the last one (before RecordingStopped).
    virtual void RecordingFileDone(const QString& /*file*/, qint64 /*milliseconds*/, FileCause /*by*/) {}
    // When the running recording (or burst) will stop at its duration
    // limit, told as it starts and resumes; invalid while paused or with no
    // such limit.
    virtual void RecordingStopsAt(const QDateTime& /*at*/) {}
    // A marker was made at `frame` of the file being written: the file's
    // `number`th (from 1), or the recording's where markers start files.
    virtual void RecordingMarked(int /*number*/, qint64 /*frame*/) {}
    // The recording failed (told before it stops): the message the user gets.
    virtual void RecordingFailed(const QString& /*message*/) {}
    virtual void RecordingPosition(qint64 /*samples*/, qint64 /*milliseconds*/) {}
    // The size of the file on disk after a block was written.
    virtual void RecordingFileSize(qint64 /*bytes*/) {}
    // The channels' peak levels, 0..32767.
    virtual void RecordingLevels(int /*left*/, int /*right*/) {}

protected:
    RecordingObserver() = default;
    RecordingObserver(const RecordingObserver&) = default;
    RecordingObserver& operator=(const RecordingObserver&) = default;
    ~RecordingObserver() = default;
};

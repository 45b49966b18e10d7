// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// What a playback publishes, for the main display and any other listener
// (a media-player service, desktop notifications). Every change has an
// empty default, so a listener overrides only what it shows. Positions and
// lengths are in samples (frames) of the file; the session turns samples
// into time through its player. An entry is a row of the recordings list.
class PlaybackObserver {
public:
    // A playback is about to open file, bytes long on disk (0 for a file
    // that is gone: the open then fails).
    virtual void PlaybackOpening(const QString& /*file*/, qint64 /*bytes*/) {}
    // The entry the playback plays; back and next go on from it.
    virtual void CurrentEntry(int /*entry*/) {}
    // The open file's format.
    virtual void PlaybackFormat(int /*channels*/, qint64 /*bitsPerSecond*/, int /*sampleRateHz*/) {}
    // The open file's length; told on opening and whenever it reads
    // differently.
    virtual void PlaybackLength(qint64 /*samples*/) {}
    // The file is open at its start and the player is started next.
    virtual void PlaybackOpened(int /*entry*/, const QString& /*file*/, qint64 /*length*/) {}
    // The player runs.
    virtual void PlaybackStarted(int /*entry*/, const QString& /*file*/, qint64 /*length*/) {}
    virtual void PlaybackPaused(qint64 /*sample*/) {}
    virtual void PlaybackResumed(qint64 /*sample*/) {}
    // The user moved the position; a paused playback stays paused.
    virtual void PlaybackSeeked(qint64 /*sample*/) {}
    // The playback is closed, in any state and also when closing failed.
    virtual void PlaybackStopped() {}
    virtual void PlaybackPosition(qint64 /*sample*/, qint64 /*milliseconds*/) {}
    // Where the seek bar goes for the position, 0..9820; not told while the
    // user holds the bar.
    virtual void PlayBarPosition(int /*position*/) {}
    // 0..65534.
    virtual void VolumeChanged(int /*volume*/) {}
    virtual void MuteChanged(bool /*muted*/) {}

protected:
    PlaybackObserver() = default;
    PlaybackObserver(const PlaybackObserver&) = default;
    PlaybackObserver& operator=(const PlaybackObserver&) = default;
    ~PlaybackObserver() = default;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow/ObserverList.h"
#include "mainwindow/PlaybackObserver.h"

#include <QString>
#include <QtGlobal>

class IDialogs;
class ListViewControl;
class MainDisplay;
class TAudioFile2;
class TAudioPlayer2;
struct MainWindowState;

// Playback of a list entry through AudioPlayer21, fed with blocks decoded by
// AudioFilepaly: two blocks at the start, then one for each request and each
// played block. Positions are in samples (frames) of the file, 64-bit
// throughout, so files longer than 2^31 samples play, show and seek right.
// It writes the playback's fields of the main-window state, holds the
// volume and the mute, and publishes each change to its listeners (the main
// display among them) at the moment it happens.
class PlaybackSession {
public:
    // What a playback uses; all outlive the session.
    struct Collaborators {
        MainWindowState& state;
        const MainDisplay& display; // the sliders the user releases
        IDialogs& dialogs;
        TAudioPlayer2& player;
        TAudioFile2& reader;   // AudioFilepaly: holds the playing file open
        ListViewControl& list; // the recordings list's entries and selection
    };
    explicit PlaybackSession(Collaborators with);

    // Plays the first selected entry (the last entry when none is
    // selected) from its start, or resumes a paused playback. Refuses with
    // a message while a recording is open; does nothing while playing or
    // with an empty list.
    void StartPlaying();
    // Ends the playback in any state and publishes the stop; the state is
    // reset before the components are told, so an error cannot leave the
    // program believing it still plays.
    void StopPlaying();
    // Pauses at the exact sample the server played last, or resumes from
    // there (the player drops its queued audio when it stops, so the reader
    // is moved back to that sample first).
    void TogglePlayPause();
    // Read one block of PlayBlockSize samples and queue it to the player.
    void QueuePlayBlock();
    // The entry before or after the one started last. An open or paused
    // playback is stopped first; a recording is left alone (StartPlaying
    // then refuses). An index that is no longer an entry plays nothing.
    void PlayPrevious();
    void PlayNext();
    // Moves an open or paused playback to sample (clamped to the file's
    // length); a paused playback stays paused there. Does nothing when no
    // playback is open.
    void SeekToSample(qint64 sample);
    // The sound switch: mutes or unmutes the player.
    void SetSoundSwitch(bool mute);
    bool Muted() const { return m_muted; }
    // Sets the player's volume, clamped to 0..kMaxVolume, and publishes it.
    void SetVolume(int volume);
    int Volume() const { return m_volume; }
    // Start-up: takes the mute and the volume the player has, and publishes
    // them.
    void ReadPlayerSound();

    // The open file's length as last read, in samples.
    qint64 Length() const { return m_length; }
    // A position in samples as the player's time, in microseconds.
    qint64 Microseconds(qint64 samples);

    // Where the playback's changes go: subscribe a listener here.
    ObserverList<PlaybackObserver>& Events() { return m_events; }

    // The player's events.
    void AudioPlayer21Timer(qint64 currentSamples, int levelLeft, int levelRight);
    void AudioPlayer21RequestOnLoadArray();
    void AudioPlayer21EndArrayPlay();
    void AudioPlayer21EndPlay();

    // Mouse buttons on the main window's skin objects, by the object's name:
    // holding "play_bar" stops it following the position; releasing it
    // seeks there (or stops above kStopAbove); releasing "spb" sets the
    // volume to the slider's value.
    void Skin1MouseDown(const QString& name);
    void Skin1MouseUp(const QString& name);

    static constexpr int kBlockSamples = 4100;
    static constexpr int kBarScale = 9820;
    static constexpr int kStopAbove = 9800;
    static constexpr int kMaxVolume = 65534;

    // The seek bar position of a sample on the 0..9820 scale, and back;
    // rounded to nearest, halves away from zero. 0 for a file of no length.
    static int BarPosition(qint64 sample, qint64 length);
    static qint64 BarTarget(int position, qint64 length);

private:
    void Pause();
    void Resume();
    // Moves the playback to target, a sample of the file.
    void MoveTo(qint64 target);
    // Publishes a play position, and where the seek bar goes for it unless
    // the user holds the bar.
    void PublishPosition(qint64 sample);
    // Reads the open file's length and publishes it when it changed.
    qint64 ReadLength();
    void PublishStopped();

    Collaborators m_with;
    ObserverList<PlaybackObserver> m_events;
    qint64 m_length = 0;
    int m_volume = 0;
    bool m_muted = false;
};

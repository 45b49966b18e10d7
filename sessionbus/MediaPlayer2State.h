// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/TrackTags.h"
#include "mainwindow/ListObserver.h"
#include "mainwindow/PlaybackObserver.h"
#include "mainwindow/RecordingObserver.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

// What the desktop's media controls see of the player (the properties of
// MPRIS's org.mpris.MediaPlayer2.Player), kept from what the playback, the
// recording and the recordings list publish. Nothing is polled: after each
// published change, the properties whose values changed are handed to
// Changed, as PropertiesChanged sends them (Position never is, as MPRIS
// has it), and every seek is handed to Seeked.
//
// A track is named by its file's tags, or by the file's name where the
// title is missing or still the placeholder new recordings get.
//
// While a recording is open the player cannot be controlled: CanControl,
// CanPlay and the rest are false, so a media key raises no message box.
class MediaPlayer2State : public PlaybackObserver, public RecordingObserver, public ListObserver {
public:
    using TagReader = std::function<TrackTags(const QString& path)>;

    explicit MediaPlayer2State(TagReader readTags);

    // The properties as MPRIS names them, in D-Bus's types.
    QString PlaybackStatus() const;
    QVariantMap Metadata() const;
    // Microseconds from the start of the track.
    qint64 Position() const;
    // The player's volume, 0.0..1.0.
    double Volume() const;
    bool CanPlay() const;
    bool CanPause() const;
    bool CanSeek() const;
    bool CanGoNext() const;
    bool CanGoPrevious() const;
    bool CanControl() const { return !m_recording; }

    // The current track's id (an object path), or MPRIS's NoTrack.
    QString TrackId() const;
    // The track's length in microseconds; 0 when unknown.
    qint64 Length() const;
    // The sample of the open file a time in microseconds falls on.
    qint64 SampleAt(qint64 microseconds) const;
    // The id MPRIS gives a file: an object path that stays the same for
    // the same path.
    static QString TrackIdOf(const QString& path);
    static const QString kNoTrack;

    // The change-notified properties by name, for PropertiesChanged.
    QVariantMap Properties() const;

    std::function<void(const QVariantMap& changed)> Changed;
    std::function<void(qint64 microseconds)> Seeked;

    // The playback.
    void CurrentEntry(int entry) override;
    void PlaybackFormat(int channels, qint64 bitsPerSecond, int sampleRateHz) override;
    void PlaybackLength(qint64 samples) override;
    void PlaybackOpened(int entry, const QString& file, qint64 length) override;
    void PlaybackStarted(int entry, const QString& file, qint64 length) override;
    void PlaybackPaused(qint64 sample) override;
    void PlaybackResumed(qint64 sample) override;
    void PlaybackSeeked(qint64 sample) override;
    void PlaybackStopped() override;
    void PlaybackPosition(qint64 sample, qint64 milliseconds) override;
    void VolumeChanged(int volume) override;
    // The recording.
    void RecordingArmed() override;
    void RecordingStarted(const QString& file) override;
    void RecordingStopped(const QString& file, bool listed) override;
    // The list.
    void EntriesChanged(const QStringList& paths) override;

private:
    enum class Status { Stopped, Playing, Paused };
    // Runs change, then tells Changed what it changed.
    void Change(const std::function<void()>& change);
    qint64 Microseconds(qint64 samples) const;

    TagReader m_readTags;
    Status m_status = Status::Stopped;
    bool m_recording = false;
    QStringList m_entries;
    // The entry played last, where next and back go on from (the first one
    // before any playback, as for the keys), and its file: empty before any
    // playback, and once the entry no longer holds it.
    int m_entry = 0;
    QString m_file;
    TrackTags m_tags;
    int m_sampleRate = 0;
    qint64 m_length = 0;
    qint64 m_position = 0;
    int m_volume = 0;
};

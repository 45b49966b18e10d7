// SPDX-License-Identifier: GPL-3.0-or-later
#include "sessionbus/MediaPlayer2State.h"

#include "playback/PlaybackSession.h"
#include "playback/RecordingTags.h"

#include <QCryptographicHash>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>

const QString MediaPlayer2State::kNoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

MediaPlayer2State::MediaPlayer2State(TagReader readTags) : m_readTags(std::move(readTags)) {}

QString MediaPlayer2State::PlaybackStatus() const
{
    switch (m_status) {
    case Status::Playing: return QStringLiteral("Playing");
    case Status::Paused: return QStringLiteral("Paused");
    case Status::Stopped: break;
    }
    return QStringLiteral("Stopped");
}

QVariantMap MediaPlayer2State::Metadata() const
{
    // mpris:trackid is always present, even with no file; every other key needs a file.
    QVariantMap metadata{{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(TrackId()))}};
    if (m_file.isEmpty())
        return metadata;
    metadata.insert(QStringLiteral("xesam:url"), QUrl::fromLocalFile(m_file).toString(QUrl::FullyEncoded));
    // An empty title tag falls back to the file's name.
    metadata.insert(QStringLiteral("xesam:title"),
                    m_tags.title.isEmpty() ? QFileInfo(m_file).fileName() : m_tags.title);
    if (!m_tags.artist.isEmpty())
        metadata.insert(QStringLiteral("xesam:artist"), QStringList{m_tags.artist});
    if (!m_tags.album.isEmpty())
        metadata.insert(QStringLiteral("xesam:album"), m_tags.album);
    // Omitted while the length is zero, as when the sample rate is not yet known.
    if (const qint64 length = Length(); length > 0)
        metadata.insert(QStringLiteral("mpris:length"), qlonglong{length});
    return metadata;
}

qint64 MediaPlayer2State::Position() const
{
    // While stopped, the position reads 0 whatever m_position holds.
    return m_status == Status::Stopped ? 0 : Microseconds(m_position);
}

double MediaPlayer2State::Volume() const
{
    // The server's full volume is a step above the slider's top.
    return std::min(static_cast<double>(m_volume) / PlaybackSession::kMaxVolume, 1.0);
}

bool MediaPlayer2State::CanPlay() const
{
    // Playing or paused can resume; stopped can only start when there are entries.
    return CanControl() && (m_status != Status::Stopped || !m_entries.isEmpty());
}

bool MediaPlayer2State::CanPause() const
{
    return CanControl() && m_status != Status::Stopped;
}

bool MediaPlayer2State::CanSeek() const
{
    return CanPause() && Length() > 0;
}

bool MediaPlayer2State::CanGoNext() const
{
    // With 3 entries and entry 2: 3 < 3 fails, so there is no next.
    return CanControl() && m_entry + 1 < m_entries.size();
}

bool MediaPlayer2State::CanGoPrevious() const
{
    // Entry 0 gives -1 and fails; an entry past the list's end fails the second test.
    return CanControl() && m_entry - 1 >= 0 && m_entry - 1 < m_entries.size();
}

QString MediaPlayer2State::TrackId() const
{
    return m_file.isEmpty() ? kNoTrack : TrackIdOf(m_file);
}

qint64 MediaPlayer2State::Length() const
{
    return Microseconds(m_length);
}

qint64 MediaPlayer2State::SampleAt(qint64 microseconds) const
{
    // Rounded down: a position the client read back maps to its own sample.
    return m_sampleRate > 0 ? microseconds * m_sampleRate / 1'000'000 : 0;
}

QString MediaPlayer2State::TrackIdOf(const QString& path)
{
    // The same path always gives the same id: the first 24 hex digits of its SHA-1, which are
    // valid object-path characters.
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("/org/vorel/recorder/track/t") + QString::fromLatin1(digest.left(24));
}

// The snapshot Change compares: Position is not in it, so position updates never go out through
// Changed.
QVariantMap MediaPlayer2State::Properties() const
{
    return {
        {QStringLiteral("PlaybackStatus"), PlaybackStatus()},
        {QStringLiteral("Metadata"), Metadata()},
        {QStringLiteral("Volume"), Volume()},
        {QStringLiteral("CanPlay"), CanPlay()},
        {QStringLiteral("CanPause"), CanPause()},
        {QStringLiteral("CanSeek"), CanSeek()},
        {QStringLiteral("CanGoNext"), CanGoNext()},
        {QStringLiteral("CanGoPrevious"), CanGoPrevious()},
        {QStringLiteral("CanControl"), CanControl()},
    };
}

// Reads every property before and after the change and hands Changed only the keys whose values
// differ; nothing is sent when none differ or Changed is unset.
void MediaPlayer2State::Change(const std::function<void()>& change)
{
    const QVariantMap before = Properties();
    change();
    const QVariantMap after = Properties();
    QVariantMap changed;
    for (auto value = after.cbegin(); value != after.cend(); ++value) {
        if (before.value(value.key()) != value.value())
            changed.insert(value.key(), value.value());
    }
    if (!changed.isEmpty() && Changed)
        Changed(changed);
}

qint64 MediaPlayer2State::Microseconds(qint64 samples) const
{
    if (m_sampleRate <= 0 || samples <= 0)
        return 0;
    // Split so that a file of any length stays within 64 bits.
    return samples / m_sampleRate * 1'000'000 + samples % m_sampleRate * 1'000'000 / m_sampleRate;
}

void MediaPlayer2State::CurrentEntry(int entry)
{
    Change([&] { m_entry = entry; });
}

void MediaPlayer2State::PlaybackFormat(int, qint64, int sampleRateHz)
{
    // Only the rate is kept; it turns samples into microseconds for the length and the position.
    Change([&] { m_sampleRate = sampleRateHz; });
}

void MediaPlayer2State::PlaybackLength(qint64 samples)
{
    Change([&] { m_length = samples; });
}

void MediaPlayer2State::PlaybackOpened(int entry, const QString& file, qint64 length)
{
    Change([&] {
        m_entry = entry;
        m_file = file;
        // Tags are read once, when a file opens; with no reader the tags stay empty and the title
        // falls back to the file name.
        m_tags = m_readTags ? WithoutPlaceholders(m_readTags(file)) : TrackTags{};
        m_length = length;
        m_position = 0;
    });
}

void MediaPlayer2State::PlaybackStarted(int, const QString&, qint64)
{
    Change([&] { m_status = Status::Playing; });
}

void MediaPlayer2State::PlaybackPaused(qint64 sample)
{
    Change([&] {
        m_status = Status::Paused;
        m_position = sample;
    });
}

void MediaPlayer2State::PlaybackResumed(qint64 sample)
{
    Change([&] {
        m_status = Status::Playing;
        m_position = sample;
    });
}

void MediaPlayer2State::PlaybackSeeked(qint64 sample)
{
    // Position is not a compared property, so a seek is told through Seeked, in microseconds.
    m_position = sample;
    if (Seeked)
        Seeked(Microseconds(sample));
}

void MediaPlayer2State::PlaybackStopped()
{
    Change([&] {
        m_status = Status::Stopped;
        m_position = 0;
    });
}

void MediaPlayer2State::PlaybackPosition(qint64 sample, qint64)
{
    // Stored silently: Position() reads it when asked, and no signal goes out.
    m_position = sample;
}

void MediaPlayer2State::VolumeChanged(int volume)
{
    Change([&] { m_volume = volume; });
}

void MediaPlayer2State::RecordingArmed()
{
    Change([&] { m_recording = true; });
}

void MediaPlayer2State::RecordingStarted(const QString&)
{
    Change([&] { m_recording = true; });
}

void MediaPlayer2State::RecordingStopped(const QString&, bool)
{
    Change([&] { m_recording = false; });
}

void MediaPlayer2State::EntriesChanged(const QStringList& paths)
{
    Change([&] {
        m_entries = paths;
        // The track shown while stopped is the entry's, as long as it is.
        if (m_status == Status::Stopped && m_entries.value(m_entry) != m_file) {
            m_file.clear();
            m_length = 0;
        }
    });
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "sessionbus/MprisAdaptors.h"

#include "playback/PlaybackSession.h"
#include "sessionbus/MediaPlayer2State.h"
#include "sessionbus/MprisService.h"

#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>

MprisRootAdaptor::MprisRootAdaptor(MprisService& service) : QDBusAbstractAdaptor(&service), m_service(service) {}

QString MprisRootAdaptor::Identity() const
{
    return QStringLiteral("Vorel MP3 Recorder");
}

QString MprisRootAdaptor::DesktopEntry() const
{
    return QStringLiteral("vorel-recorder");
}

QStringList MprisRootAdaptor::SupportedUriSchemes() const
{
    return {QStringLiteral("file")};
}

QStringList MprisRootAdaptor::SupportedMimeTypes() const
{
    return MprisService::kMimeTypes;
}

void MprisRootAdaptor::Raise()
{
    m_service.Controls().raise();
}

void MprisRootAdaptor::Quit()
{
    // After the answer has gone: closing may finish a recording first.
    QTimer::singleShot(0, &m_service, [this] { m_service.Controls().quit(); });
}

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService& service)
    : QDBusAbstractAdaptor(&service), m_service(service), m_state(service.State())
{
    // The service's Seeked goes out as this interface's signal.
    setAutoRelaySignals(true);
}

void MprisPlayerAdaptor::SetVolume(double volume)
{
    if (!m_state.CanControl() || std::isnan(volume))
        return;
    Run().setVolume(static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * PlaybackSession::kMaxVolume)));
}

void MprisPlayerAdaptor::Next()
{
    if (m_state.CanGoNext())
        Run().run(QStringLiteral("next"));
}

void MprisPlayerAdaptor::Previous()
{
    if (m_state.CanGoPrevious())
        Run().run(QStringLiteral("back"));
}

void MprisPlayerAdaptor::Pause()
{
    if (m_state.CanPause() && m_state.PlaybackStatus() == QLatin1String("Playing"))
        Run().run(QStringLiteral("pause"));
}

void MprisPlayerAdaptor::PlayPause()
{
    // The pause key toggles an open playback; a stopped one starts.
    if (m_state.CanPause())
        Run().run(QStringLiteral("pause"));
    else
        Play();
}

void MprisPlayerAdaptor::Stop()
{
    if (m_state.CanControl() && m_state.PlaybackStatus() != QLatin1String("Stopped"))
        Run().run(QStringLiteral("stop"));
}

void MprisPlayerAdaptor::Play()
{
    if (m_state.CanPlay() && m_state.PlaybackStatus() != QLatin1String("Playing"))
        Run().run(QStringLiteral("play"));
}

void MprisPlayerAdaptor::Seek(qlonglong offset)
{
    if (!m_state.CanSeek())
        return;
    const qint64 target = std::max<qint64>(m_state.Position() + offset, 0);
    // Past the end of the track is the next track, as MPRIS has it.
    if (target > m_state.Length()) {
        Next();
        return;
    }
    Run().seek(m_state.SampleAt(target));
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong position)
{
    // A position meant for another track, or outside this one, is stale.
    if (!m_state.CanSeek() || trackId.path() != m_state.TrackId() || position < 0 || position > m_state.Length())
        return;
    Run().seek(m_state.SampleAt(position));
}

void MprisPlayerAdaptor::OpenUri(const QString& uri)
{
    const QUrl url(uri);
    if (!url.isLocalFile()) {
        m_service.Refuse(QStringLiteral("Only file: addresses can be opened, not \"%1\".").arg(uri));
        return;
    }
    if (!m_state.CanControl()) {
        m_service.Refuse(QStringLiteral("Please stop recording first."));
        return;
    }
    // Once the answer has gone, so that the list's message for a file it
    // cannot read holds no caller up.
    QTimer::singleShot(0, &m_service, [this, file = url.toLocalFile()] { Run().open(file); });
}

const MediaPlayerControls& MprisPlayerAdaptor::Run() const
{
    return m_service.Controls();
}

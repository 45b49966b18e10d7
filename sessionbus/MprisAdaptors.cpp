// SPDX-License-Identifier: GPL-3.0-or-later
#include "sessionbus/MprisAdaptors.h"

#include "sessionbus/MediaPlayer2State.h"
#include "sessionbus/MprisService.h"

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
    m_service.Raise();
}

void MprisRootAdaptor::Quit()
{
    m_service.Quit();
}

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService& service) : QDBusAbstractAdaptor(&service), m_service(service)
{
    // The service's Seeked goes out as this interface's signal.
    setAutoRelaySignals(true);
}

QString MprisPlayerAdaptor::PlaybackStatus() const
{
    return m_service.State().PlaybackStatus();
}

QVariantMap MprisPlayerAdaptor::Metadata() const
{
    return m_service.State().Metadata();
}

double MprisPlayerAdaptor::Volume() const
{
    return m_service.State().Volume();
}

void MprisPlayerAdaptor::SetVolume(double volume)
{
    m_service.SetVolume(volume);
}

qlonglong MprisPlayerAdaptor::Position() const
{
    return m_service.State().Position();
}

bool MprisPlayerAdaptor::CanGoNext() const
{
    return m_service.State().CanGoNext();
}

bool MprisPlayerAdaptor::CanGoPrevious() const
{
    return m_service.State().CanGoPrevious();
}

bool MprisPlayerAdaptor::CanPlay() const
{
    return m_service.State().CanPlay();
}

bool MprisPlayerAdaptor::CanPause() const
{
    return m_service.State().CanPause();
}

bool MprisPlayerAdaptor::CanSeek() const
{
    return m_service.State().CanSeek();
}

bool MprisPlayerAdaptor::CanControl() const
{
    return m_service.State().CanControl();
}

void MprisPlayerAdaptor::Next()
{
    m_service.Next();
}

void MprisPlayerAdaptor::Previous()
{
    m_service.Previous();
}

void MprisPlayerAdaptor::Pause()
{
    m_service.Pause();
}

void MprisPlayerAdaptor::PlayPause()
{
    m_service.PlayPause();
}

void MprisPlayerAdaptor::Stop()
{
    m_service.Stop();
}

void MprisPlayerAdaptor::Play()
{
    m_service.Play();
}

void MprisPlayerAdaptor::Seek(qlonglong offset)
{
    m_service.Seek(offset);
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong position)
{
    m_service.SetPosition(trackId, position);
}

void MprisPlayerAdaptor::OpenUri(const QString& uri)
{
    m_service.OpenUri(uri);
}

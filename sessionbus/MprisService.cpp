// SPDX-License-Identifier: GPL-3.0-or-later
#include "sessionbus/MprisService.h"

#include "playback/PlaybackSession.h"
#include "sessionbus/MediaPlayer2State.h"
#include "sessionbus/MprisAdaptors.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QTimer>
#include <QUrl>
#include <cmath>

const QString MprisService::kBaseName = QStringLiteral("org.mpris.MediaPlayer2.vorel_recorder");
const QString MprisService::kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QStringList MprisService::kMimeTypes = {
    QStringLiteral("audio/mpeg"),     QStringLiteral("audio/x-wav"), QStringLiteral("audio/wav"),
    QStringLiteral("audio/x-ms-wma"), QStringLiteral("audio/ogg"),   QStringLiteral("audio/x-vorbis+ogg"),
    QStringLiteral("audio/vorbis"),
};

MprisService::MprisService(MediaPlayer2State& state, MediaPlayerControls controls, QDBusConnection bus)
    : m_state(state),
      m_controls(std::move(controls)),
      m_bus(std::move(bus)),
      m_root(std::make_unique<MprisRootAdaptor>(*this)),
      m_player(std::make_unique<MprisPlayerAdaptor>(*this))
{
    if (!Register())
        return;
    m_state.Changed = [this](const QVariantMap& changed) { SendPropertiesChanged(changed); };
    m_state.Seeked = [this](qint64 microseconds) { emit Seeked(microseconds); };
}

MprisService::~MprisService()
{
    m_state.Changed = nullptr;
    m_state.Seeked = nullptr;
    if (m_serviceName.isEmpty())
        return;
    m_bus.unregisterObject(kObjectPath);
    m_bus.unregisterService(m_serviceName);
}

bool MprisService::Register()
{
    if (!m_bus.isConnected() || !m_bus.interface())
        return false;
    if (!m_bus.registerObject(kObjectPath, this, QDBusConnection::ExportAdaptors))
        return false;
    // A second copy of the program is a second player, under a name of its own.
    const QString names[] = {
        kBaseName, kBaseName + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid())};
    for (const QString& name : names) {
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_bus.interface()->registerService(
            name, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
        if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
            m_serviceName = name;
            return true;
        }
    }
    m_bus.unregisterObject(kObjectPath);
    return false;
}

void MprisService::SendPropertiesChanged(const QVariantMap& changed)
{
    QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
    m_bus.send(signal);
}

void MprisService::Raise()
{
    if (m_controls.raise)
        m_controls.raise();
}

void MprisService::Quit()
{
    // After the answer has gone: closing may finish a recording first.
    QTimer::singleShot(0, this, [this] {
        if (m_controls.quit)
            m_controls.quit();
    });
}

void MprisService::Next()
{
    if (m_state.CanGoNext())
        m_controls.run(QStringLiteral("next"));
}

void MprisService::Previous()
{
    if (m_state.CanGoPrevious())
        m_controls.run(QStringLiteral("back"));
}

void MprisService::Pause()
{
    if (m_state.CanPause() && m_state.PlaybackStatus() == QLatin1String("Playing"))
        m_controls.run(QStringLiteral("pause"));
}

void MprisService::PlayPause()
{
    // The pause key toggles an open playback; a stopped one starts.
    if (m_state.CanPause())
        m_controls.run(QStringLiteral("pause"));
    else
        Play();
}

void MprisService::Stop()
{
    if (m_state.CanControl() && m_state.PlaybackStatus() != QLatin1String("Stopped"))
        m_controls.run(QStringLiteral("stop"));
}

void MprisService::Play()
{
    if (m_state.CanPlay() && m_state.PlaybackStatus() != QLatin1String("Playing"))
        m_controls.run(QStringLiteral("play"));
}

void MprisService::Seek(qint64 offset)
{
    if (!m_state.CanSeek())
        return;
    const qint64 target = std::max<qint64>(m_state.Position() + offset, 0);
    if (target > m_state.Length()) {
        Next();
        return;
    }
    m_controls.seek(m_state.SampleAt(target));
}

void MprisService::SetPosition(const QDBusObjectPath& track, qint64 position)
{
    // A position meant for another track, or outside this one, is stale.
    if (!m_state.CanSeek() || track.path() != m_state.TrackId() || position < 0 || position > m_state.Length())
        return;
    m_controls.seek(m_state.SampleAt(position));
}

QString MprisService::OpenUri(const QString& uri)
{
    const QUrl url(uri);
    QString refused;
    if (!url.isLocalFile())
        refused = QStringLiteral("Only file: addresses can be opened, not \"%1\".").arg(uri);
    else if (!m_state.CanControl())
        refused = QStringLiteral("Please stop recording first.");
    else
        QTimer::singleShot(0, this, [this, file = url.toLocalFile()] { m_controls.open(file); });
    // The context is this object's, as the exported one, for its adaptors'
    // calls too.
    if (!refused.isEmpty() && calledFromDBus())
        sendErrorReply(QDBusError::InvalidArgs, refused);
    return refused;
}

void MprisService::SetVolume(double volume)
{
    if (!m_state.CanControl() || std::isnan(volume))
        return;
    m_controls.setVolume(static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * PlaybackSession::kMaxVolume)));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "sessionbus/MprisService.h"

#include "sessionbus/MediaPlayer2State.h"
#include "sessionbus/MprisAdaptors.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>

// A second copy of the program adds ".instance" and its pid to this name.
const QString MprisService::kBaseName = QStringLiteral("org.mpris.MediaPlayer2.vorel_recorder");
const QString MprisService::kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QStringList MprisService::kMimeTypes = {
    QStringLiteral("audio/mpeg"),     QStringLiteral("audio/x-wav"), QStringLiteral("audio/wav"),
    QStringLiteral("audio/x-ms-wma"), QStringLiteral("audio/ogg"),   QStringLiteral("audio/x-vorbis+ogg"),
    QStringLiteral("audio/vorbis"),
};

// Both adaptors exist before Register puts the object on the bus.
MprisService::MprisService(MediaPlayer2State& state, MediaPlayerControls controls, QDBusConnection bus)
    : m_state(state),
      m_controls(std::move(controls)),
      m_bus(std::move(bus)),
      m_root(std::make_unique<MprisRootAdaptor>(*this)),
      m_player(std::make_unique<MprisPlayerAdaptor>(*this))
{
    // Without a bus name, Changed and Seeked stay unset, so the state's changes go nowhere.
    if (!Register())
        return;
    m_state.Changed = [this](const QVariantMap& changed) { SendPropertiesChanged(changed); };
    m_state.Seeked = [this](qint64 microseconds) { emit Seeked(microseconds); };
}

MprisService::~MprisService()
{
    // Cleared first, because both callbacks capture this, and the state may still publish changes
    // after the service is gone.
    m_state.Changed = nullptr;
    m_state.Seeked = nullptr;
    // An empty name means Register failed, and Register already removed the object in that case.
    if (m_serviceName.isEmpty())
        return;
    m_bus.unregisterObject(kObjectPath);
    m_bus.unregisterService(m_serviceName);
}

bool MprisService::Register()
{
    // With no session bus, Register returns false and the program runs without the service.
    if (!m_bus.isConnected() || !m_bus.interface())
        return false;
    if (!m_bus.registerObject(kObjectPath, this, QDBusConnection::ExportAdaptors))
        return false;
    // A second copy of the program is a second player, under a name of its own.
    const QString names[] = {
        kBaseName, kBaseName + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid())};
    for (const QString& name : names) {
        // DontQueueService makes a name already taken fail at once instead of waiting in line; for
        // example, a second copy with pid 12345 gets kBaseName plus ".instance12345".
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_bus.interface()->registerService(
            name, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
        if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
            m_serviceName = name;
            return true;
        }
    }
    // When neither name is free, the object comes off the bus again, so no nameless object is left
    // behind.
    m_bus.unregisterObject(kObjectPath);
    return false;
}

void MprisService::SendPropertiesChanged(const QVariantMap& changed)
{
    QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The arguments are the interface, the changed values, and an empty list of invalidated names,
    // so every value travels inside the signal.
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
    m_bus.send(signal);
}

void MprisService::Refuse(const QString& why) const
{
    // Only a method call being served from D-Bus can be answered; a direct call leaves the refusal
    // unsent.
    if (calledFromDBus())
        sendErrorReply(QDBusError::InvalidArgs, why);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/GlobalKeys.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QVariantMap>
#include <functional>
#include <map>

// Global keys through the desktop's GlobalShortcuts portal
// (org.freedesktop.portal.GlobalShortcuts), the way a Wayland session gives
// them: the program opens a session of the portal and asks it to bind its
// keys, each as "F<n>" with F<n> as the trigger it prefers; the desktop
// binds them (it may ask the user first) and tells each press. Which keys
// the desktop grants is its own business, so none is said to be held
// elsewhere. Every call is asynchronous; only the look for the portal at
// construction waits, and for a second at most.
class PortalGlobalKeys : public QObject, public GlobalKeys {
    Q_OBJECT
public:
    explicit PortalGlobalKeys(QDBusConnection bus = QDBusConnection::sessionBus());
    ~PortalGlobalKeys() override;
    PortalGlobalKeys(const PortalGlobalKeys&) = delete;
    PortalGlobalKeys& operator=(const PortalGlobalKeys&) = delete;

    bool Offered() const override { return m_offered; }
    QString Note() const override;
    // Closes the session that holds the keys so far and, for any keys,
    // opens a new one and binds them.
    QList<int> Take(const QList<GlobalKey>& keys) override;

    // The portal has bound the keys of the last Take.
    bool Bound() const { return m_bound; }
    // A request to the portal awaits its answer.
    bool Asking() const { return !m_requests.empty(); }

private slots:
    void OnResponse(const QDBusMessage& message);
    // Activated(o session, s shortcut, t timestamp, a{sv} options).
    void OnActivated(const QDBusMessage& message);

private:
    using Answered = std::function<void(uint response, const QVariantMap& results)>;
    // Calls a method of the portal that answers through a request object:
    // options gets the request's token, and answered is told its response.
    void Ask(const QString& method, QVariantList arguments, QVariantMap options, Answered answered);
    void Bind(const QString& session, int generation);
    void CloseSession(const QString& session);
    QString NewToken();

    QDBusConnection m_bus;
    bool m_offered = false;
    // Each Take starts a generation; answers to an older one are dropped.
    int m_generation = 0;
    int m_tokens = 0;
    QString m_session;
    QList<GlobalKey> m_keys;
    bool m_bound = false;
    // The requests awaiting their response, by the request's object path.
    std::map<QString, Answered> m_requests;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>
#include <vector>

// A session bus of the test's own (dbus-daemon, activating nothing) and, on
// demand, python3-dbusmock's notification service on it. Both are stopped
// by their process ids when this goes, and die with the test program if it
// crashes first.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when the bus could not be started; Problem() then says why.
    const QString& Address() const { return m_address; }
    const QString& Problem() const { return m_problem; }
    // A connection of the test's to the bus.
    QDBusConnection Connection() const;

    // False, with Problem() set, when the service did not come up.
    bool StartNotificationService();

    // One Notify call as the service received it.
    struct Notify {
        QString appName;
        uint replaces = 0;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout = 0;
    };
    // What the service was told since the last ClearCalls(), in order.
    std::vector<Notify> NotifyCalls() const;
    void ClearCalls() const;

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QProcess m_service;
    QString m_address;
    QString m_connectionName;
    QString m_problem;
};

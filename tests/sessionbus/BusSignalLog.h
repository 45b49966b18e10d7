// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusMessage>
#include <QObject>
#include <vector>

// Keeps every D-Bus signal it is connected to, in the order they came.
class BusSignalLog : public QObject {
    Q_OBJECT
public:
    std::vector<QDBusMessage> messages;

public slots:
    void Take(const QDBusMessage& message) { messages.push_back(message); }
};

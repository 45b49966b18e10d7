// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class PulseConnection;

// What the program calls a recording device is one of the server's sources
// (monitors of outputs included); its input lines are the source's ports.
struct SourceInfo {
    uint32_t index = 0;  // the server's number for it, for change events
    QString name;        // the server's key, stable while the source exists
    QString description; // what users see in mixers
    QStringList portNames;
    QStringList portDescriptions;
    int activePort = -1;           // index into the port lists, -1 for none
    std::vector<uint32_t> volumes; // per channel, 65536 = 100 %
};

// The loudest channel's volume, 65536 = 100 %; 0 when there is none.
uint32_t MaxVolume(const SourceInfo& source);

// Listing and line control of the server's sources. Every call needs the
// connection's lock held and a connected server; failures throw
// OperationError with the server's reason.
class PulseSources {
public:
    explicit PulseSources(PulseConnection& connection) : m_connection(connection) {}

    // Every source in the server's order, the default source moved last.
    std::vector<SourceInfo> List();
    // The source of that name, nothing when it is gone.
    std::optional<SourceInfo> Find(const QString& name);
    QString DefaultSourceName();
    void SetActivePort(const QString& source, const QString& port);
    // Sets the loudest channel to volume, keeping the balance.
    void SetVolume(const QString& source, uint32_t volume);

private:
    PulseConnection& m_connection;
};

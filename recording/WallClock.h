// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QTimeZone>
#include <functional>
#include <optional>

// The clock a rule that acts at times of day reads: the instant now, and the
// zone in which its dates and times of day are meant. Injected, so that a
// test stands at any moment in any zone.
struct WallClock {
    // Now, in milliseconds since the epoch.
    std::function<qint64()> msecsSinceEpoch = [] { return QDateTime::currentMSecsSinceEpoch(); };
    // None: the system's local time, following its changes.
    std::optional<QTimeZone> zone;

    QDateTime Now() const
    {
        const qint64 now = msecsSinceEpoch();
        return zone ? QDateTime::fromMSecsSinceEpoch(now, *zone) : QDateTime::fromMSecsSinceEpoch(now);
    }
};

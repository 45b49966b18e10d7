// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The peak a level meter holds: the highest level taken stays for holdMs,
// then falls to the level of the moment. Times are milliseconds on any
// steady clock, given by the caller, so the rule is the same under a real
// clock and a test's.
class PeakHold {
public:
    explicit PeakHold(qint64 holdMs) : m_holdMs(holdMs) {}

    void SetHoldMs(qint64 holdMs) { m_holdMs = holdMs; }
    // A level at `now`: a new highest starts its hold again, and so does any
    // level once the last hold has run out.
    void Take(int level, qint64 now);
    // The level held at `now`.
    int Held(qint64 now) const;
    // Milliseconds until the held level falls, 0 when it already has.
    qint64 RemainingMs(qint64 now) const;

private:
    qint64 m_holdMs;
    int m_held = 0;
    int m_current = 0;
    qint64 m_since = 0;
};

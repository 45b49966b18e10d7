// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/skin/PeakHold.h"

#include <algorithm>

void PeakHold::Take(int level, qint64 now)
{
    m_current = level;
    // A level at or above the held one starts a new hold; once the hold has expired, any level
    // does.
    if (level >= Held(now) || RemainingMs(now) == 0) {
        m_held = level;
        m_since = now;
    }
}

int PeakHold::Held(qint64 now) const
{
    // After the hold, the latest level taken shows.
    return RemainingMs(now) > 0 ? m_held : m_current;
}

qint64 PeakHold::RemainingMs(qint64 now) const
{
    return std::max<qint64>(0, m_since + m_holdMs - now);
}

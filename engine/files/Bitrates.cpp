// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/Bitrates.h"

#include <limits>

namespace Bitrates {

int Clamp(double bitsPerSecond)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    // The comparisons are false for NaN, which thus ends as 0.
    if (!(bitsPerSecond > 0))
        return 0;
    if (bitsPerSecond >= static_cast<double>(kMax))
        return kMax;
    return static_cast<int>(bitsPerSecond);
}

int Average(qint64 bytes, qint64 frames, qint64 rateHz)
{
    if (frames <= 0 || rateHz <= 0)
        return 0;
    return Clamp(static_cast<double>(bytes) * 8.0 * static_cast<double>(rateHz) / static_cast<double>(frames));
}

} // namespace Bitrates

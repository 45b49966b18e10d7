// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/skin/LevelScale.h"

#include <algorithm>
#include <cmath>
#include <limits>

double LevelScale::Decibels(int peak, int zero, int fullScale)
{
    // The denominator is at least 1, which avoids a division by zero when fullScale is not above
    // zero. For zero 0, fullScale 32767 and peak 3277, the amplitude is about 0.1, which gives
    // about -20 dB.
    const double amplitude = (double(peak) - zero) / std::max(1.0, double(fullScale) - zero);
    if (amplitude <= 0.0)
        return -std::numeric_limits<double>::infinity();
    return 20.0 * std::log10(amplitude);
}

int LevelScale::Pixels(double decibels) const
{
    // A NaN or a level at or below the floor lights nothing, and so does a floor at or above 0 dB,
    // which leaves no range.
    if (!(decibels > floorDb) || floorDb >= 0.0)
        return 0;
    // For floorDb -60, width 200 and -15 dB, the fraction is 45/60 = 0.75, which lights 150
    // pixels.
    const double fraction = std::min(1.0, (decibels - floorDb) / -floorDb);
    return int(std::lround(fraction * width));
}

double LevelScale::DecibelsAt(int x) const
{
    // This is the inverse of Pixels: for floorDb -60 and width 200, x 150 gives -60 + 60·150/200 =
    // -15 dB.
    return floorDb - floorDb * x / std::max(1, width);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What a marker is called wherever it shows: a WAV file's cue label, a CUE
// sheet's track title, what a screen reader hears. `number` counts from 1.
inline QString MarkerLabel(int number)
{
    return QStringLiteral("Marker %1").arg(number);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Bit rates as the readers report them: whole bit/s in an int. Odd files (a
// huge sparse file around a few seconds of audio, a header claiming absurd
// rates or channel counts) give figures far outside an int, so they are
// computed in 64 bits or double and clamped to 0..2,147,483,647.
namespace Bitrates {

// bitsPerSecond, its fraction cut off, clamped to the int range of bit
// rates; NaN gives 0.
int Clamp(double bitsPerSecond);

// The average bit rate of `bytes` holding `frames` frames at rateHz; 0 when
// frames or rateHz is not positive.
int Average(qint64 bytes, qint64 frames, qint64 rateHz);

} // namespace Bitrates

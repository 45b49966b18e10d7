// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a level bar draws a peak. Peaks are amplitudes, from `zero` (silence)
// to `fullScale` (0 dBFS); a recordist reads them in decibels, so the bar lays
// them out evenly in dBFS from floorDb at its left edge to 0 dB at `width`
// pixels. A skin that prints a scale under the bars places its marks with the
// same mapping.
struct LevelScale {
    double floorDb = -60.0;
    int width = 0; // pixels from floorDb to 0 dBFS

    // The peak in dB relative to full scale; minus infinity for silence.
    static double Decibels(int peak, int zero, int fullScale);
    // Lit pixels for a level, 0 at floorDb and below, `width` at 0 dB and above.
    int Pixels(double decibels) const;
    // The level at the left edge of pixel column x.
    double DecibelsAt(int x) const;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A level bar: draws its Value within the range it was set up with. The
// program sets the capture's per-channel sample peaks, 0..kFullScalePeak.
class INCTAmpBar2 {
public:
    static constexpr int kFullScalePeak = 32767;
    // -0.1 dBFS: a peak this high is taken as a clipped sample.
    static constexpr int kClipPeak = 32391;

    virtual ~INCTAmpBar2() = default;
    virtual void SetValue(int value) = 0;
    virtual int Value() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    // The clip mark at the bar's end. The bar never lights it itself: only
    // the program knows whether a clipped peak belongs to a recording.
    virtual void SetClipLit(bool lit) = 0;
    virtual bool ClipLit() const = 0;
};

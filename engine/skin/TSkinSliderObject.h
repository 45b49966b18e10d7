// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/skin/TSkinObject.h"

// A slider between min and max. The knob's centre travels from half a knob
// inside one end to half a knob inside the other; horizontal sliders grow to
// the right, vertical ones upwards. The user drags it with the left button.
class TSkinSliderObject : public TSkinObject, public SkinSliderView {
public:
    TSkinSliderObject(std::shared_ptr<const SkinDocument> document, const SkinObjectDef& def, SkinSurface* surface);

    int GetPosition() const override { return m_position; }
    // Clamped to min..max. Repaints only where the knob went (and the fill
    // between its old and new place), and nothing while it stays on the
    // same pixel: a playback moves the position many times per pixel.
    void SetPosition(int position) override;
    // The slider's other looks repaint themselves as they change, so a
    // redraw has only the knob's travel left to show.
    void Redraw() override;

    bool IsInteractive() const override { return true; }
    // The position whose knob centre is nearest to a point (window coordinates).
    int PositionAt(const QPoint& point) const;
    QRect KnobRect() const;
    void Paint(QPainter& painter) const override;

private:
    double Fraction() const;
    void ShowKnobTravel();

    int m_position;
    QRect m_shownKnob; // where the knob was last asked to be painted
};

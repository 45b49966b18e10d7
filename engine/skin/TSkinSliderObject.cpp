// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/skin/TSkinSliderObject.h"

#include "engine/skin/SkinAccessible.h"
#include "engine/skin/SkinSurface.h"

#include <QPainter>
#include <cmath>

// m_shownKnob starts where the knob sits for the initial position and bounds, so a later
// ShowKnobTravel repaints only once the knob has actually moved off that rectangle.
TSkinSliderObject::TSkinSliderObject(std::shared_ptr<const SkinDocument> document, const SkinObjectDef& def,
                                     SkinSurface* surface)
    : TSkinObject(std::move(document), def, surface), m_position(def.position), m_shownKnob(KnobRect())
{
}

void TSkinSliderObject::SetPosition(int position)
{
    // Clamping comes before the comparison: with minimum 0 and maximum 100, SetPosition(150)
    // stores 100, and a second SetPosition(150) then finds nothing changed, so it neither repaints
    // nor notifies accessibility.
    position = std::clamp(position, m_def.minimum, m_def.maximum);
    if (position == m_position)
        return;
    m_position = position;
    ShowKnobTravel();
    SkinAccessible::ValueChanged(m_surface, *this);
}

void TSkinSliderObject::Redraw()
{
    ShowKnobTravel();
}

void TSkinSliderObject::ShowKnobTravel()
{
    const QRect knob = KnobRect();
    if (knob == m_shownKnob)
        return;
    // The union covers both the old and the new knob, and stretching it across the slider's full
    // cross extent also takes in the fill edge that moved with it; e.g. a 10 px knob moving
    // horizontally from x 10 to x 14 repaints x 10..23, from the bounds' top to bottom.
    QRect changed = knob.united(m_shownKnob);
    if (m_def.orientation == Qt::Horizontal) {
        changed.setTop(m_bounds.top());
        changed.setBottom(m_bounds.bottom());
    } else {
        changed.setLeft(m_bounds.left());
        changed.setRight(m_bounds.right());
    }
    m_shownKnob = knob;
    Invalidate(changed);
}

double TSkinSliderObject::Fraction() const
{
    // 0 at minimum and 1 at maximum; e.g. minimum 0, maximum 200 and position 50 give 0.25.
    return double(m_position - m_def.minimum) / double(m_def.maximum - m_def.minimum);
}

QRect TSkinSliderObject::KnobRect() const
{
    const QSize knob = m_def.knobSize;
    if (m_def.orientation == Qt::Horizontal) {
        // The knob's left edge runs from bounds.left to bounds.left + travel; e.g. width 100 and a
        // 10 px knob give travel 90, so fraction 0.25 puts x at left + 23 (22.5 rounded). A knob
        // wider than the bounds gets travel 0 and stays at the left.
        const int travel = std::max(0, m_bounds.width() - knob.width());
        const int x = m_bounds.left() + int(std::lround(Fraction() * travel));
        return QRect(QPoint(x, m_bounds.top() + (m_bounds.height() - knob.height()) / 2), knob);
    }
    const int travel = std::max(0, m_bounds.height() - knob.height());
    // Measured from the bottom, since bottom() + 1 is the first row below the bounds: at fraction
    // 0 the knob's last row lies on the bounds' bottom row, and at 1 it has risen by the whole
    // travel.
    const int y = m_bounds.bottom() + 1 - knob.height() - int(std::lround(Fraction() * travel));
    return QRect(QPoint(m_bounds.left() + (m_bounds.width() - knob.width()) / 2, y), knob);
}

int TSkinSliderObject::PositionAt(const QPoint& point) const
{
    const QSize knob = m_def.knobSize;
    double fraction = 0;
    if (m_def.orientation == Qt::Horizontal) {
        // The inverse of KnobRect: half a knob is subtracted so that the point stands for the
        // knob's centre, and travel is at least 1 to keep the division defined. E.g. left 0, a 10
        // px knob and travel 90 map x 50 to (50 - 5) / 90 = 0.5.
        const int travel = std::max(1, m_bounds.width() - knob.width());
        fraction = (point.x() - m_bounds.left() - knob.width() / 2.0) / travel;
    } else {
        const int travel = std::max(1, m_bounds.height() - knob.height());
        fraction = (m_bounds.bottom() + 1 - point.y() - knob.height() / 2.0) / travel;
    }
    fraction = std::clamp(fraction, 0.0, 1.0);
    // The range is taken in double so that maximum - minimum cannot overflow int for wide ranges.
    return m_def.minimum + int(std::lround(fraction * (double(m_def.maximum) - m_def.minimum)));
}

void TSkinSliderObject::Paint(QPainter& painter) const
{
    DrawImage(painter, m_def.track, m_bounds);
    const QRect knob = KnobRect();
    // The fill image is laid over the whole bounds and clipped to the part from the left edge up
    // to the knob centre (horizontal) or from the knob centre down to the bottom (vertical), so it
    // stays aligned with the track beneath it.
    if (!m_def.fill.isEmpty()) {
        painter.save();
        QRect filled = m_bounds;
        if (m_def.orientation == Qt::Horizontal)
            filled.setRight(knob.center().x());
        else
            filled.setTop(knob.center().y());
        painter.setClipRect(filled, Qt::IntersectClip);
        DrawImage(painter, m_def.fill, m_bounds);
        painter.restore();
    }
    // The hover image is used while hovered or pressed, and only if the skin names one; otherwise
    // the plain knob is drawn.
    const bool lit = (m_hovered || m_pressed) && !m_def.knobHover.isEmpty();
    DrawImage(painter, lit ? m_def.knobHover : m_def.knob, knob);
}

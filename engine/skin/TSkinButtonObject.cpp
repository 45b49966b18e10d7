// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/skin/TSkinButtonObject.h"

#include "engine/skin/SkinAccessible.h"
#include "engine/skin/SkinSurface.h"

#include <QPainter>

void TSkinButtonObject::Paint(QPainter& painter) const
{
    QString face = m_def.image;
    if (m_pressed && m_hovered && !m_def.pressedImage.isEmpty())
        face = m_def.pressedImage;
    else if ((m_hovered || m_pressed) && !m_def.hoverImage.isEmpty())
        face = m_def.hoverImage;
    DrawImage(painter, face, m_bounds);
    // Held down, the icon and label sink by one pixel, as a real key does.
    const QPoint sink = m_pressed && m_hovered ? QPoint(0, 1) : QPoint(0, 0);
    if (!m_def.icon.isEmpty()) {
        // Centred on the exact middle, also when the sizes differ by an odd
        // number of pixels (vectors need no whole-pixel origin).
        const QSizeF icon(m_def.iconSize);
        const QRectF area(QPointF(m_bounds.left() + (m_bounds.width() - icon.width()) / 2.0,
                                  m_bounds.top() + (m_bounds.height() - icon.height()) / 2.0),
                          icon);
        DrawImage(painter, m_def.icon, area.translated(sink));
    }
    DrawText(painter, m_bounds.translated(sink));
}

void TSkinButtonObject::SetChecked(bool checked)
{
    if (m_checked == checked)
        return;
    const bool wasCheckable = m_checked.has_value();
    m_checked = checked;
    QAccessible::State changed;
    changed.checked = true;
    changed.checkable = !wasCheckable;
    SkinAccessible::StateChanged(m_surface, *this, changed);
}

void TSkinButtonObject::SetStateDescription(const QString& text)
{
    if (text == m_stateDescription)
        return;
    m_stateDescription = text;
    SkinAccessible::DescriptionChanged(m_surface, *this);
}

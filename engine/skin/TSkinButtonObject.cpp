#include "TSkinButtonObject.h"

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
        QRect icon(QPoint(0, 0), m_def.iconSize);
        icon.moveCenter(m_bounds.center());
        // Centre on the exact middle, also for even sizes.
        const QRectF exact(QPointF(m_bounds.left() + (m_bounds.width() - icon.width()) / 2.0,
                                   m_bounds.top() + (m_bounds.height() - icon.height()) / 2.0),
                           QSizeF(icon.size()));
        DrawImage(painter, m_def.icon, exact.translated(sink));
    }
    DrawText(painter, m_bounds.translated(sink));
}

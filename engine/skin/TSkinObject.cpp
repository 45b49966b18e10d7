// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/skin/TSkinObject.h"

#include "engine/skin/SkinSurface.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSvgRenderer>

namespace {

QFont MakeFont(const SkinFontDef& def)
{
    QFont font;
    font.setFamilies(def.families);
    font.setPixelSize(def.pixelSize);
    font.setWeight(static_cast<QFont::Weight>(def.weight));
    font.setItalic(def.italic);
    font.setStyleHint(QFont::SansSerif);
    if (def.letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, def.letterSpacing);
    return font;
}

} // namespace

TSkinObject::TSkinObject(std::shared_ptr<const SkinDocument> document, const SkinObjectDef& def, SkinSurface* surface)
    : m_document(std::move(document)),
      m_def(def),
      m_surface(surface),
      m_bounds(def.bounds),
      m_visible(def.visible),
      m_text(def.text)
{
}

SkinRect TSkinObject::GetBounds() const
{
    return {m_bounds.left(), m_bounds.top(), m_bounds.left() + m_bounds.width(), m_bounds.top() + m_bounds.height()};
}

void TSkinObject::SetBounds(const SkinRect& bounds)
{
    // An inverted rectangle is taken as empty rather than mirrored.
    const QRect next(QPoint(bounds.left, bounds.top),
                     QSize(std::max(0, bounds.right - bounds.left), std::max(0, bounds.bottom - bounds.top)));
    if (next == m_bounds)
        return;
    Invalidate(m_bounds);
    m_bounds = next;
    Invalidate(m_bounds);
}

void TSkinObject::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (!visible) {
        m_hovered = false;
        m_pressed = false;
    }
    Invalidate(m_bounds);
}

void TSkinObject::Redraw()
{
    Invalidate(m_bounds);
}

void TSkinObject::SetText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    Invalidate(m_bounds);
}

void TSkinObject::SetHovered(bool hovered)
{
    if (hovered != m_hovered) {
        m_hovered = hovered;
        Invalidate(m_bounds);
    }
}

void TSkinObject::SetPressed(bool pressed)
{
    if (pressed != m_pressed) {
        m_pressed = pressed;
        Invalidate(m_bounds);
    }
}

void TSkinObject::Invalidate(const QRect& area) const
{
    if (m_surface && !area.isEmpty())
        m_surface->update(area.adjusted(-1, -1, 1, 1));
}

void TSkinObject::DrawImage(QPainter& painter, const QString& id, const QRectF& target) const
{
    if (QSvgRenderer* renderer = m_document->Image(id); renderer && !target.isEmpty())
        renderer->render(&painter, target);
}

void TSkinObject::DrawText(QPainter& painter, const QRect& area) const
{
    if (m_text.isEmpty() || area.isEmpty())
        return;
    const QFont font = MakeFont(m_def.font);
    painter.setFont(font);
    painter.setPen(m_def.color);
    // A long file name must stay readable at its start and never spill over
    // its neighbours.
    const QString shown = QFontMetrics(font).elidedText(m_text, Qt::ElideRight, area.width());
    painter.drawText(area, static_cast<int>(m_def.align), shown);
}

void TSkinObject::Paint(QPainter& painter) const
{
    if (m_def.kind == SkinObjectKind::Picture && m_def.clip) {
        // A progress image: drawn at its full size and uncovered as its
        // bounds grow.
        if (m_bounds.isEmpty())
            return;
        painter.save();
        painter.setClipRect(m_bounds, Qt::IntersectClip);
        DrawImage(painter, m_def.image, QRect(m_bounds.topLeft(), m_def.bounds.size()));
        painter.restore();
        return;
    }
    DrawImage(painter, m_def.image, m_bounds);
    if (m_def.kind == SkinObjectKind::Text)
        DrawText(painter, m_bounds);
}

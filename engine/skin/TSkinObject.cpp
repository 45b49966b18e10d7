// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/skin/TSkinObject.h"

#include "engine/skin/SkinAccessible.h"
#include "engine/skin/SkinSurface.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr qreal kUnboundedLine = 0x01000000;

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
    const bool growsOrShrinksToTheRight = m_def.kind == SkinObjectKind::Picture && m_def.clip && !m_bounds.isEmpty()
        && !next.isEmpty() && next.left() == m_bounds.left() && next.top() == m_bounds.top()
        && next.height() == m_bounds.height();
    if (growsOrShrinksToTheRight) {
        // A progress image is drawn at its full size and uncovered by its
        // bounds: only the strip between the two right edges changes.
        const int from = std::min(m_bounds.right(), next.right()) + 1;
        const int to = std::max(m_bounds.right(), next.right());
        m_bounds = next;
        Invalidate(QRect(QPoint(from, next.top()), QPoint(to, next.bottom())));
        return;
    }
    InvalidatePlace();
    m_bounds = next;
    InvalidatePlace();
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
    InvalidatePlace();
    SkinAccessible::VisibilityChanged(m_surface, *this);
}

void TSkinObject::Redraw()
{
    Invalidate(m_bounds);
}

QString TSkinObject::Tooltip() const
{
    return m_def.kind == SkinObjectKind::Picture && !m_text.isEmpty() ? m_text : m_def.tooltip;
}

void TSkinObject::SetText(const QString& text)
{
    if (text == m_text)
        return;
    const QString old = std::exchange(m_text, text);
    Invalidate(m_bounds);
    SkinAccessible::TextChanged(m_surface, *this, old);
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

void TSkinObject::InvalidatePlace() const
{
    // A button or slider may carry the keyboard's focus mark around it.
    const int reach = IsInteractive() ? SkinSurface::kFocusMarkReach : 1;
    if (m_surface && !m_bounds.isEmpty())
        m_surface->update(m_bounds.adjusted(-reach, -reach, reach, reach));
}

void TSkinObject::DrawImage(QPainter& painter, const QString& id, const QRectF& target) const
{
    QSvgRenderer* renderer = m_document->Image(id);
    if (!renderer || target.isEmpty())
        return;
    const QRect whole = target.toRect();
    const QTransform& transform = painter.worldTransform();
    const bool onWholePixels = QRectF(whole) == target && transform.type() <= QTransform::TxTranslate
        && transform.dx() == std::round(transform.dx()) && transform.dy() == std::round(transform.dy());
    if (!onWholePixels) {
        // Off the pixel grid a cached bitmap would blur; vectors stay sharp.
        renderer->render(&painter, target);
        return;
    }
    // The target's own ratio: a screen, or an image rendered at any scale.
    const QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : painter.device();
    const qreal ratio = device ? device->devicePixelRatioF() : 1.0;
    const QSize pixels = (QSizeF(whole.size()) * ratio).toSize();
    // A picture larger than any screen (an icon or knob of absurd size) is
    // drawn as vectors, clipped to what shows, rather than cached whole.
    constexpr qint64 kMaxCachedPixels = 4096LL * 4096LL;
    if (static_cast<qint64>(pixels.width()) * pixels.height() > kMaxCachedPixels) {
        renderer->render(&painter, target);
        return;
    }
    QPixmap& image = m_rendered[id];
    if (image.size() != pixels || image.devicePixelRatio() != ratio) {
        image = QPixmap(pixels);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter imagePainter(&image);
        imagePainter.setRenderHints(painter.renderHints());
        renderer->render(&imagePainter, QRectF(QPointF(0, 0), QSizeF(whole.size())));
    }
    painter.drawPixmap(whole.topLeft(), image);
}

void TSkinObject::DrawText(QPainter& painter, const QRect& area) const
{
    if (m_text.isEmpty() || area.isEmpty())
        return;
    if (!m_font)
        m_font = SkinFont(m_def.font);
    painter.setFont(*m_font);
    painter.setPen(m_def.color);
    // Shaping the text cost more than drawing it, and the display repaints
    // texts that did not change: it is laid out again only when it, its area
    // or the font changes. A long file name must stay readable at its start
    // and never spill over its neighbours, so a text wider than its area is
    // cut with an ellipsis.
    if (m_laidOut.text != m_text || m_laidOut.size != area.size() || m_laidOut.font != painter.font()) {
        m_laidOut.text = m_text;
        m_laidOut.size = area.size();
        m_laidOut.font = painter.font();
        // Laid out and placed as QPainter::drawText does it: one unwrapped
        // line, moved across by its advance and down by its height.
        QTextOption option;
        option.setWrapMode(QTextOption::ManualWrap);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        const auto layOut = [&](const QString& text) {
            QTextLayout& layout = m_laidOut.shown.emplace(text, m_laidOut.font);
            layout.setTextOption(option);
            layout.setCacheEnabled(true);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setLineWidth(kUnboundedLine);
            layout.endLayout();
            return line;
        };
        QTextLine line = layOut(m_text);
        if (line.naturalTextWidth() > area.width())
            line = layOut(QFontMetrics(m_laidOut.font).elidedText(m_text, Qt::ElideRight, area.width()));
        const Qt::Alignment align = m_def.align;
        const qreal advance = line.horizontalAdvance();
        const qreal height = line.ascent() + line.descent();
        m_laidOut.offset = {};
        if (align & Qt::AlignRight)
            m_laidOut.offset.rx() = area.width() - advance;
        else if (align & Qt::AlignHCenter)
            m_laidOut.offset.rx() = (area.width() - advance) / 2;
        if (align & Qt::AlignBottom)
            m_laidOut.offset.ry() = area.height() - height;
        else if (align & Qt::AlignVCenter)
            m_laidOut.offset.ry() = (area.height() - height) / 2;
    }
    m_laidOut.shown->draw(&painter, QPointF(area.topLeft()) + m_laidOut.offset);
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

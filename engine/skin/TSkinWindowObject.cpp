// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/skin/TSkinWindowObject.h"

#include "engine/skin/SkinSurface.h"

#include <ranges>

TSkinWindowObject::TSkinWindowObject(QString name, QWidget* window, std::vector<std::shared_ptr<TSkinObject>> children)
    : m_name(std::move(name)), m_window(window), m_children(std::move(children))
{
    // With duplicate child names emplace keeps the first entry, so FindChild returns the earliest,
    // that is the bottommost, of them, while Children still lists them all.
    for (const auto& child : m_children)
        m_byName.emplace(child->Name(), child);
}

SkinObjectRef TSkinWindowObject::FindChild(const QString& name) const
{
    const auto found = m_byName.find(name);
    return found == m_byName.end() ? SkinObjectRef{} : found->second;
}

SkinRect TSkinWindowObject::GetBounds() const
{
    // The QPointer turns null once the widget is destroyed; from then on the bounds are empty and
    // the setters do nothing.
    if (!m_window)
        return {};
    return {0, 0, m_window->width(), m_window->height()};
}

void TSkinWindowObject::SetBounds(const SkinRect& bounds)
{
    // An inverted rectangle clamps to a width or height of 0 rather than passing a negative size.
    if (m_window)
        m_window->resize(std::max(0, bounds.right - bounds.left), std::max(0, bounds.bottom - bounds.top));
}

void TSkinWindowObject::SetVisible(bool visible)
{
    if (m_window)
        m_window->setVisible(visible);
}

bool TSkinWindowObject::IsVisible() const
{
    return m_window && m_window->isVisible();
}

void TSkinWindowObject::Redraw()
{
    if (m_window)
        m_window->update();
}

std::shared_ptr<TSkinObject> TSkinWindowObject::ObjectAt(const QPoint& point) const
{
    // Children are stored bottom first, so walking them backwards returns the topmost visible one
    // containing the point.
    for (const auto& child : std::views::reverse(m_children)) {
        if (child->IsVisible() && child->Rect().contains(point))
            return child;
    }
    return {};
}

void TSkinWindowObject::SetStatusText(const QString& text)
{
    if (!m_window)
        return;
    // The text goes to the surface found among the window's children by its object name; a window
    // without that child ignores it.
    if (auto* surface = m_window->findChild<SkinSurface*>(QStringLiteral("vorelSkinSurface")))
        surface->SetStatusText(text);
}

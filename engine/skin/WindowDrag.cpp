// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/skin/WindowDrag.h"

#include <QGuiApplication>
#include <QWindow>

WindowDrag::WindowSystem WindowDrag::QtWindowSystem()
{
    return {[] { return QGuiApplication::platformName(); },
            [](QWindow* window) { return window && window->startSystemMove(); }};
}

WindowDrag::WindowDrag() : m_system(QtWindowSystem()) {}

void WindowDrag::SetWindowSystem(WindowSystem system)
{
    m_system = std::move(system);
}

bool WindowDrag::CompositorPlacesWindows() const
{
    // Qt's Wayland platforms: "wayland", "wayland-egl" and the like.
    return m_system.platformName().startsWith(QLatin1String("wayland"));
}

void WindowDrag::Begin(QWidget* window, const QPoint& globalPos)
{
    m_window = window;
    m_startGlobal = globalPos;
    m_startWindow = window ? window->pos() : QPoint();
    m_askedCompositor = false;
}

WindowDrag::Step WindowDrag::Follow(const QPoint& globalPos)
{
    if (!m_window)
        return Step::None;
    // Asked once: a compositor that refused does not change its mind within
    // the same press.
    if (!m_askedCompositor && CompositorPlacesWindows()) {
        m_askedCompositor = true;
        if (m_system.startSystemMove(m_window->window()->windowHandle())) {
            End();
            return Step::HandedToCompositor;
        }
    }
    m_window->move(m_startWindow + globalPos - m_startGlobal);
    return Step::Moved;
}

void WindowDrag::End()
{
    m_window.clear();
    m_askedCompositor = false;
}

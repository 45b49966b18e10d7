// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/skin/WindowDrag.h"

#include <QWindow>

WindowDrag::WindowSystem WindowDrag::QtWindowSystem()
{
    return {[](QWindow* window) { return window && window->startSystemMove(); }};
}

WindowDrag::WindowDrag() : m_system(QtWindowSystem()) {}

void WindowDrag::SetWindowSystem(WindowSystem system)
{
    m_system = std::move(system);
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
    // The window catches up with the pointer first: the window manager's
    // move starts from where the pointer is when asked, so the way from the
    // press to here would otherwise be lost. (Where clients cannot place
    // themselves, this first step is ignored.)
    m_window->move(m_startWindow + globalPos - m_startGlobal);
    // Asked once: a window system that refused does not change its mind
    // within the same press.
    if (!m_askedCompositor) {
        m_askedCompositor = true;
        if (m_system.startSystemMove(m_window->window()->windowHandle())) {
            End();
            return Step::HandedToCompositor;
        }
    }
    return Step::Moved;
}

void WindowDrag::End()
{
    m_window.clear();
    m_askedCompositor = false;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>

class QWindow;

// Moves a skinned window while the left button drags its bar or background.
// The first move hands the drag to the window manager or compositor
// (QWindow::startSystemMove: _NET_WM_MOVERESIZE on X11 and XWayland, the
// compositor's move on native Wayland), which then moves the window with the
// pointer as it moves any window: some window managers ignore a client that
// places itself, and none on Wayland lets it. Should the window system
// refuse (no window manager, or one without that move), the window follows
// the pointer by itself. Either way the window reports its moves, so a
// window docked to it can follow. GUI thread only.
class WindowDrag {
public:
    // What a drag asks of the window system; tests stand in for a window
    // manager with their own.
    struct WindowSystem {
        std::function<bool(QWindow*)> startSystemMove;
    };
    // Qt's: QWindow::startSystemMove().
    static WindowSystem QtWindowSystem();

    enum class Step {
        None,               // no drag, or nothing to move
        Moved,              // the window moved itself to follow the pointer
        HandedToCompositor, // the window system moves it from here on; the drag is over
    };

    WindowDrag();
    void SetWindowSystem(WindowSystem system);

    // The left button went down at globalPos on the window's bar or
    // background.
    void Begin(QWidget* window, const QPoint& globalPos);
    // The pointer moved to globalPos with the button held.
    Step Follow(const QPoint& globalPos);
    void End();
    bool IsActive() const { return !m_window.isNull(); }

private:
    WindowSystem m_system;
    QPointer<QWidget> m_window;
    QPoint m_startGlobal;
    QPoint m_startWindow;
    bool m_askedCompositor = false;
};

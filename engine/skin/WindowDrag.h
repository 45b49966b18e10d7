// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QWindow;

// Moves a skinned window while the left button drags its bar or background.
// The window follows the pointer itself, so that a window docked to it can
// follow in step. On native Wayland no client can place its own windows, so
// there the first move hands the drag to the compositor
// (QWindow::startSystemMove), which then moves the window with the pointer;
// should the compositor refuse, the window follows by itself as elsewhere.
// GUI thread only.
class WindowDrag {
public:
    // What a drag asks of the window system; tests stand in for a compositor
    // with their own.
    struct WindowSystem {
        std::function<QString()> platformName;
        std::function<bool(QWindow*)> startSystemMove;
    };
    // Qt's: QGuiApplication::platformName() and QWindow::startSystemMove().
    static WindowSystem QtWindowSystem();

    enum class Step {
        None,               // no drag, or nothing to move
        Moved,              // the window moved itself to follow the pointer
        HandedToCompositor, // the compositor moves it from here on; the drag is over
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
    bool CompositorPlacesWindows() const;

    WindowSystem m_system;
    QPointer<QWidget> m_window;
    QPoint m_startGlobal;
    QPoint m_startWindow;
    bool m_askedCompositor = false;
};

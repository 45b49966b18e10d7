// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowStacking.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

namespace WindowStacking {

QWidget* ShownOnTopWindow(const QWidget* except)
{
    // except keeps the window being opened from finding itself.
    const auto onTop = [except](QWidget* window) {
        return window && window != except && window->isWindow() && window->isVisible() && !window->isMinimized()
            && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    };
    // The modal widget is tried first, then the active window; either may be null, which onTop
    // turns down.
    for (QWidget* window : {QApplication::activeModalWidget(), QApplication::activeWindow()})
        if (onTop(window))
            return window;
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Otherwise the first match among all top-level windows, or null when none matches.
    const auto found = std::find_if(windows.begin(), windows.end(), onTop);
    return found == windows.end() ? nullptr : *found;
}

} // namespace WindowStacking

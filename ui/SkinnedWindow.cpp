// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SkinnedWindow.h"

#include <QEvent>

bool SkinnedWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show: emit Shown(event->spontaneous()); break;
    case QEvent::Close:
    case QEvent::Hide: emit Hidden(); break;
    default: break;
    }
    return QWidget::event(event);
}

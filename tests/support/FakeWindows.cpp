// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/FakeWindows.h"

#include <QEvent>

namespace fake {

// Close and Hide both emit Hidden, so a closed window reads as hidden, and every event still goes
// on to QWidget::event below.
bool ReportingWidget::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show: emit Shown(event->spontaneous()); break;
    case QEvent::Close:
    case QEvent::Hide: emit Hidden(); break;
    default: break;
    }
    return QWidget::event(event);
}

} // namespace fake

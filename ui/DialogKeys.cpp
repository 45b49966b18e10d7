// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/DialogKeys.h"

#include <QKeyEvent>
#include <QWidget>

DialogKeys::DialogKeys(QWidget& window) : QObject(&window), m_window(window)
{
    window.installEventFilter(this);
}

bool DialogKeys::eventFilter(QObject* watched, QEvent* event)
{
    // A key a control ignored travels up to the window, and only then
    // reaches this filter.
    if (watched != &m_window || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat())
        return false;
    switch (key->key()) {
    case Qt::Key_Escape: emit Cancel(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: emit Confirm(); return true;
    default: return false;
    }
}

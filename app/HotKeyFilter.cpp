// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HotKeyFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

HotKeyFilter::HotKeyFilter(std::function<void(int keyIndex)> onKey, QObject* parent)
    : QObject(parent), m_onKey(std::move(onKey))
{
}

bool HotKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    // A key event passes the window first and then each widget up the parent
    // chain; taking it at the window sees each press exactly once.
    if (event->type() == QEvent::KeyPress && watched->isWindowType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A modal box or dialog waits for its answer: a key pressed behind
        // it (or in it) must not start what its question holds back.
        if (!key->isAutoRepeat() && key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12
            && !QApplication::activeModalWidget())
            m_onKey(key->key() - Qt::Key_F1);
    }
    return false;
}

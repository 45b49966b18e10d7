// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HotKeyFilter.h"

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
        if (!key->isAutoRepeat() && key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12)
            m_onKey(key->key() - Qt::Key_F1);
    }
    return false;
}

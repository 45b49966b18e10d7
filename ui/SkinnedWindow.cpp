// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SkinnedWindow.h"

#include <QEvent>
#include <QShowEvent>

SkinnedWindow::SkinnedWindow(PlacementSource placement, Qt::WindowFlags flags, QWidget* parent)
    : QWidget(parent, flags), m_placement(std::move(placement))
{
    setFixedSize(m_placement().size);
}

void SkinnedWindow::SetClientWidget(QWidget* client)
{
    m_client = client;
    m_client->setGeometry(m_placement().clientArea);
}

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

void SkinnedWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous() && m_client)
        m_client->setGeometry(m_placement().clientArea);
}

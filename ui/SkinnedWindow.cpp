// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SkinnedWindow.h"

#include "ui/WindowStacking.h"

#include <QEvent>
#include <QShowEvent>

SkinnedWindow::SkinnedWindow(PlacementSource placement, Qt::WindowFlags flags, QWidget* parent)
    : QWidget(parent, flags), m_placement(std::move(placement)), m_staysOnTop(flags & Qt::WindowStaysOnTopHint)
{
    // The placement is asked once here, before any skin is applied, and the fixed size holds the
    // window at that size.
    setFixedSize(m_placement().size);
}

void SkinnedWindow::SetClientWidget(QWidget* client)
{
    m_client = client;
    // client must not be null: it is placed at once, and showEvent places it again at each show by
    // the program.
    m_client->setGeometry(m_placement().clientArea);
}

void SkinnedWindow::setVisible(bool visible)
{
    // Set while hidden: a shown window cannot change its flags.
    if (visible && !isVisible() && !m_staysOnTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, WindowStacking::ShownOnTopWindow(this) != nullptr);
    QWidget::setVisible(visible);
}

bool SkinnedWindow::event(QEvent* event)
{
    switch (event->type()) {
    // Reported before QWidget::event calls showEvent, so the handlers can skin the window before
    // the client is placed.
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MainWindow.h"

#include <QCloseEvent>
#include <QMetaObject>

MainWindow::MainWindow(QSize size, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fm_main"));
    setWindowTitle(QStringLiteral("Vorel MP3 Recorder"));
    setFixedSize(size);
    move(418, 258);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        QMetaObject::invokeMethod(this, &MainWindow::FirstShown, Qt::QueuedConnection);
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    emit Closing();
    event->accept();
}

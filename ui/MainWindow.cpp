// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MainWindow.h"

#include "mainwindow/WindowPlacement.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QWindowStateChangeEvent>
#include <algorithm>

namespace {

// Where the skin's design puts the main window.
constexpr QPoint kDesignedPosition{418, 258};

} // namespace

MainWindow::MainWindow(QSize size, QSize docked, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fm_main"));
    setWindowTitle(QStringLiteral("Vorel MP3 Recorder"));
    setFixedSize(size);
    // At the designed place where the screen has room for it; a small or
    // scaled screen would cut it off there. The list docks under the window,
    // so it is given room too where the screen is tall enough for both.
    const QRect designed(kDesignedPosition, size);
    const QScreen* screen = QGuiApplication::screenAt(designed.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QRect withList(kDesignedPosition,
                         QSize(std::max(size.width(), docked.width()), size.height() + docked.height()));
    const bool bothFit = withList.height() <= available.height();
    move(WindowPlacement::KeepInside(bothFit ? withList : designed, available).topLeft());
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    emit Moved();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        QMetaObject::invokeMethod(this, &MainWindow::FirstShown, Qt::QueuedConnection);
    }
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        const bool wasMinimised = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
        if (wasMinimised != isMinimized())
            emit MinimisedChanged(isMinimized());
    }
    QWidget::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    emit Closing();
    event->accept();
}

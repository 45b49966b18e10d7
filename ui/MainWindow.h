// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// fm_main: the main window. The skin engine draws all of it; its only own
// children are the two level bars the composition root places on it.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // size: the skin's main window definition's, which the window has until
    // the skin is applied to it at start-up. It starts where the skin's
    // design puts it, moved inside the screen when it would stick out, and
    // higher where the screen has room for the list docked under it
    // (docked: the list's size as it docks, overlap included).
    explicit MainWindow(QSize size, QSize docked = QSize(0, 0), QWidget* parent = nullptr);

signals:
    // Once, after the window is first on screen (start-up runs then, from the
    // event loop, so its message boxes sit over a visible window).
    void FirstShown();
    // The user closes the window; the program ends after this.
    void Closing();
    // The window was minimised (by its skin's "min" or by the window
    // manager), or restored from that.
    void MinimisedChanged(bool minimised);
    // The window moved: dragged by itself or by the window manager.
    void Moved();

protected:
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_shown = false;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A window of the program's own beside the main window (the recordings list,
// the tag window), drawn by the skin engine. It reports being shown and
// hidden; the composition root passes the reports on to the main window's
// logic.
class SkinnedWindow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    // The window is being shown. spontaneous: by the window system (restored
    // from the task bar), not by the program.
    void Shown(bool spontaneous);
    // The window is being closed or hidden (minimised, too).
    void Hidden();

protected:
    // Reports before the window's own handlers run, so that a show has been
    // skinned by the time the window places its controls.
    bool event(QEvent* event) override;
};

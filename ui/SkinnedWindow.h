// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>
#include <functional>

// A window of the program's own beside the main window (the recordings list,
// the tag window), drawn by the skin engine, with its own Qt controls in one
// child on the skin's client area. It reports being shown and hidden; the
// composition root passes the reports on to the main window's logic.
class SkinnedWindow : public QWidget {
    Q_OBJECT
public:
    // Where the active skin's definition of the window puts it: the window's
    // size, and the client area where its own controls go (window
    // coordinates).
    struct Placement {
        QSize size;
        QRect clientArea;
    };
    using PlacementSource = std::function<Placement()>;

    // A window that is not made to stay on top does so when it is opened
    // while one of the program's stay-on-top windows is shown, so that it
    // comes above that window instead of under it.
    void setVisible(bool visible) override;

signals:
    // The window is being shown. spontaneous: by the window system (restored
    // from the task bar), not by the program.
    void Shown(bool spontaneous);
    // The window is being closed or hidden (minimised, too).
    void Hidden();

protected:
    // placement is asked as the window is built, before any skin is applied
    // to it, and again at each show by the program, once the skin is.
    SkinnedWindow(PlacementSource placement, Qt::WindowFlags flags, QWidget* parent);
    // The child holding the window's own controls: placed on the client area
    // now and at each show by the program.
    void SetClientWidget(QWidget* client);

    // Reports before the window's own handlers run, so that a show has been
    // skinned by the time the controls are placed.
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    PlacementSource m_placement;
    QWidget* m_client = nullptr;
    const bool m_staysOnTop;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

// Escape and Enter for a window that is a dialog to its user (the settings,
// the tags): a key no control of the window took for itself (a line break
// in the comment box, a list's open popup, a focused skin key) asks to
// cancel or confirm the window, as its skin's keys do. Owned by the window.
class DialogKeys : public QObject {
    Q_OBJECT
public:
    explicit DialogKeys(QWidget& window);

signals:
    void Confirm();
    void Cancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
};

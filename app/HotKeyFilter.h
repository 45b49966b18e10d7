// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>

// Watches every key press that reaches any of the program's windows and
// reports F1..F12 as index 0..11, once per physical press (auto-repeat is
// ignored). It never consumes the event.
class HotKeyFilter : public QObject {
    Q_OBJECT
public:
    explicit HotKeyFilter(std::function<void(int keyIndex)> onKey, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(int)> m_onKey;
};

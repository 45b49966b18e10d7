// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/GlobalKeys.h"

#include <QAbstractNativeEventFilter>
#include <array>
#include <cstdint>

struct xcb_connection_t;

// Global keys on X11 (and XWayland): a passive grab of each key on the root
// window, through the connection Qt's xcb platform already has. The grab
// lets the program's own windows get their keys as usual (owner events),
// so a press reaches this filter only while another client has the focus.
// Each key is grabbed with Caps Lock and Num Lock in any state. Where the
// program does not run on X11, nothing can be taken; in a Wayland session
// (XWayland) the keys come from X11 applications only.
class XcbGlobalKeys : public GlobalKeys, public QAbstractNativeEventFilter {
public:
    XcbGlobalKeys();
    ~XcbGlobalKeys() override;
    XcbGlobalKeys(const XcbGlobalKeys&) = delete;
    XcbGlobalKeys& operator=(const XcbGlobalKeys&) = delete;

    bool Offered() const override { return m_connection != nullptr; }
    QString Note() const override;
    QList<int> Take(const QList<GlobalKey>& keys) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    static constexpr int kKeys = 12;
    // Grabs one key in every lock state; false, grabbing nothing, when
    // another client holds it.
    bool Grab(int keyIndex);
    void Release(int keyIndex);
    int KeyIndexOf(std::uint8_t keycode) const;

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    // The keycode of F1..F12 on this keyboard; 0 where none gives it.
    std::array<std::uint8_t, kKeys> m_keycodes{};
    std::array<bool, kKeys> m_taken{};
    // Held down now: the next press is the keyboard's auto-repeat.
    std::array<bool, kKeys> m_down{};
};

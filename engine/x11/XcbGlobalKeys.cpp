// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/x11/XcbGlobalKeys.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xproto.h>

namespace {

// The X keysym of F1; F2..F12 follow it.
constexpr std::uint32_t kF1Keysym = 0xffbe;
// The grab must hold whatever Caps Lock and Num Lock (Mod2 on every common
// keyboard map) are set to.
constexpr std::array<std::uint16_t, 4> kLockStates{0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                   XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

// XCB replies and errors are allocated with malloc and must go back through free; XcbReply frees
// them on every return path.
struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <class T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

} // namespace

XcbGlobalKeys::XcbGlobalKeys()
{
    // Without an X11 connection from Qt, m_connection stays null, every other method does nothing,
    // and Note reports NoneOffered.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    m_connection = x11->connection();
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    // Grabs are placed on the first screen's root window.
    m_root = xcb_setup_roots_iterator(setup).data->root;

    // Which keycodes give F1..F12 without a modifier.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    // Asks for the mapping of every keycode from min to max; the keysyms come in rows of
    // keysyms_per_keycode per keycode, and column 0 is the symbol without modifiers.
    const XcbReply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, count), nullptr));
    if (!mapping)
        return;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKeycode = mapping->keysyms_per_keycode;
    for (int code = 0; code < count && perKeycode > 0; ++code) {
        const xcb_keysym_t keysym = keysyms[code * perKeycode];
        // Slot keysym - kF1Keysym gets the keycode; e.g. a first keysym of kF1Keysym + 4 fills
        // slot 4. When several keycodes give the same key, the lowest one, met first, is kept.
        if (keysym >= kF1Keysym && keysym < kF1Keysym + kKeys && !m_keycodes[keysym - kF1Keysym])
            m_keycodes[keysym - kF1Keysym] = static_cast<std::uint8_t>(setup->min_keycode + code);
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
}

XcbGlobalKeys::~XcbGlobalKeys()
{
    if (!m_connection)
        return;
    // Every grab is released before the filter is removed.
    Take({});
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

QString XcbGlobalKeys::Note() const
{
    if (!m_connection)
        return NoneOffered();
    // XWayland sees the keys only while one of its own clients has the focus.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QStringLiteral("The keys reach the recorder from X11 applications; this Wayland desktop offers no "
                              "global shortcuts for the others.");
    return QStringLiteral("The keys reach the recorder while another application has the focus.");
}

// Reconciles the grabs with the wanted set and returns those it could not take. E.g. taken {0, 1}
// and wanted {1, 2}: 0 is released, 1 is left as it is, 2 is grabbed, and if that fails the result
// is [2].
QList<int> XcbGlobalKeys::Take(const QList<GlobalKey>& keys)
{
    QList<int> held;
    if (!m_connection)
        return held;
    for (int index = 0; index < kKeys; ++index) {
        const bool wanted =
            std::any_of(keys.begin(), keys.end(), [index](const GlobalKey& key) { return key.index == index; });
        if (m_taken[index] && !wanted)
            Release(index);
        else if (!m_taken[index] && wanted && !Grab(index))
            held << index;
    }
    // The ungrab requests are unchecked and only queued, so they are flushed here.
    xcb_flush(m_connection);
    return held;
}

bool XcbGlobalKeys::Grab(int keyIndex)
{
    const std::uint8_t keycode = m_keycodes[keyIndex];
    if (!keycode)
        return false;
    // Marked taken before the loop so that Release, on a failure, ungrabs all lock states,
    // including those granted before the refusal.
    m_taken[keyIndex] = true;
    for (const std::uint16_t locks : kLockStates) {
        const xcb_void_cookie_t cookie =
            xcb_grab_key_checked(m_connection, 1, m_root, locks, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (const XcbReply<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie)); error) {
            // Another client has it (BadAccess): take none of its states.
            Release(keyIndex);
            return false;
        }
    }
    return true;
}

void XcbGlobalKeys::Release(int keyIndex)
{
    for (const std::uint16_t locks : kLockStates)
        xcb_ungrab_key(m_connection, m_keycodes[keyIndex], m_root, locks);
    m_taken[keyIndex] = false;
    // Clearing m_down keeps a release that arrived while the key was not grabbed from blocking the
    // next press.
    m_down[keyIndex] = false;
}

int XcbGlobalKeys::KeyIndexOf(std::uint8_t keycode) const
{
    for (int index = 0; index < kKeys; ++index)
        if (m_taken[index] && m_keycodes[index] == keycode)
            return index;
    // -1 when no taken key has this keycode, so events for other keys pass on.
    return -1;
}

bool XcbGlobalKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client; masking it treats them like the server's
    // own.
    const std::uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    // Both events share one layout.
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    // A key for one of the program's windows takes the usual way.
    if (key->event != m_root)
        return false;
    const int index = KeyIndexOf(key->detail);
    if (index < 0)
        return false;
    if (type == XCB_KEY_RELEASE) {
        m_down[index] = false;
    } else if (!std::exchange(m_down[index], true) && Pressed) {
        Pressed(index);
    }
    // Returning true consumes the event, so Qt does not deliver it any further.
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Another program that holds a function key for the whole desktop, as a
// desktop's own shortcut daemon does: grabs F<n> on the root window of
// $DISPLAY, says "held" on its output, and keeps it until it is stopped.
// Usage: vorel_hold_key N (1..12)
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <xcb/xcb.h>

int main(int argc, char** argv)
{
    const int number = argc > 1 ? std::atoi(argv[1]) : 0;
    if (number < 1 || number > 12) {
        std::fprintf(stderr, "usage: %s N (F1..F12)\n", argv[0]);
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> mapping(
        xcb_get_keyboard_mapping_reply(connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count),
                                       nullptr),
        &std::free);
    if (!mapping)
        return 1;
    const xcb_keysym_t wanted = 0xffbe + static_cast<xcb_keysym_t>(number - 1);
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    for (int code = 0; code < count; ++code) {
        if (keysyms[code * mapping->keysyms_per_keycode] != wanted)
            continue;
        const xcb_keycode_t keycode = static_cast<xcb_keycode_t>(setup->min_keycode + code);
        const std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
            xcb_request_check(
                connection,
                xcb_grab_key_checked(connection, 1, root, 0, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)),
            &std::free);
        if (error) {
            std::fprintf(stderr, "F%d could not be grabbed\n", number);
            return 1;
        }
        std::printf("held\n");
        std::fflush(stdout);
        // Holds the grab while the connection lasts.
        for (;;)
            ::pause();
    }
    std::fprintf(stderr, "no key gives F%d\n", number);
    return 1;
}

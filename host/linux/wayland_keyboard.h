#pragma once

// Key state over Wayland. The compositor sends key events only to the
// window with the keyboard focus, as key codes together with the user's
// keymap; xkbcommon turns a code into the keysym the user's layout gives it.
#include <stdint.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <set>

#include "host/linux/user_input.h"

struct WaylandKeyboard {
    wl_keyboard* keyboard;  // null while the seat has none
    wl_surface* focus;      // the process's surface that has the keyboard, if any
    bool any_key_pressed;   // since the start, over every keyboard the seat had
    xkb_context* xkb;
    xkb_keymap* keymap;
    xkb_state* state;
    std::set<uint32_t> keys_down;           // key codes, as xkbcommon numbers them
    std::set<uint32_t> pressed_since_poll;  // keysyms
};

// Follows the seat's keyboard through the user's keymap.
void wayland_watch_keyboard(WaylandKeyboard& keyboard, wl_keyboard* proxy);
// The seat has lost its keyboard: lets go of it and its keymap, of the keys
// it held and of its focus. A press not yet polled is kept.
void wayland_release_keyboard(WaylandKeyboard& keyboard);

// The key with this keysym: down now, and pressed since the last poll, as
// far as the events dispatched so far tell. Never blocks.
KeyState wayland_key_state(WaylandKeyboard& keyboard, uint32_t keysym);

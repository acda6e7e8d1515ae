#pragma once

#include <X11/Xlib.h>
#include <stdint.h>

#include <bitset>

#include "user_input.h"

// Key state over X without an event loop. The current state comes from the
// server's key map; presses between two polls come from raw key events of
// the X input extension, which arrive whichever window has the focus, as the
// Windows key state does.
struct X11Keyboard {
    int input_extension_opcode = -1;      // -1 while raw key events are not watched
    std::bitset<256> pressed_since_poll;  // by key code
};

// Starts listening for key presses anywhere on the display, so that a press
// shorter than a frame is still reported by the next key poll. Without the
// X input extension only held keys are seen.
void x11_watch_key_presses(Display* display, X11Keyboard& keyboard);

// Notes a raw key press among the server's events; other events are left.
void x11_take_key_event(Display* display, X11Keyboard& keyboard, XEvent& event);

// The key with this keysym: down now, and pressed since the last poll as far
// as the events taken so far tell. Never blocks.
KeyState x11_key_state(Display* display, X11Keyboard& keyboard, uint32_t keysym);

#pragma once

#include <X11/Xlib.h>

#include <bitset>

// The process's one connection to the X server and the state the layer keeps
// with it. Opened on first use; without a display there is nothing to draw
// on, so start-up ends there with a message and exit code 1.
struct X11Session {
    Display* display;
    int input_extension_opcode;          // -1 when the server has no X input 2
    std::bitset<256> pressed_since_poll;  // by key code, from raw key events
};

X11Session& x11_session();

#pragma once

// The process's one connection to the X server and the state the layer keeps
// with it. The server's events are read in one place, the pump, and handed
// to whoever listens for them.
#include <X11/Xlib.h>

#include <functional>
#include <vector>

#include "x11_keyboard.h"

struct X11Session {
    Display* display;  // null until the display is open
    X11Keyboard keyboard;
    // Each is given every event the pump reads, and takes what is its own.
    std::vector<std::function<void(XEvent&)>> listeners;
};

X11Session& x11_session();

// How long the X server may take to answer a start-up step that has no
// time-out of its own.
constexpr unsigned x11_answer_seconds = 5;

// Opens the display DISPLAY names. False when there is none; one that does
// not answer ends the process (start_up_deadline.h).
bool x11_open_display(X11Session& session);

// Hands every event that has arrived to each listener. Never blocks.
void x11_dispatch_pending(X11Session& session);

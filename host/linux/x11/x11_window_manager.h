#pragma once

#include <X11/Xlib.h>

// Whether a window manager that follows the extended window manager hints
// runs on the display.
bool x11_window_manager_runs(Display* display);

// Asks the window manager, before the window is mapped, for no decorations,
// the keyboard focus and, when full_screen, the whole screen.
void x11_ask_for_frameless(Display* display, Window window, bool full_screen);

// Asks the window manager to send a request when the user closes the
// window, instead of closing it.
void x11_ask_for_close_requests(Display* display, Window window);
bool x11_is_close_request(Display* display, const XClientMessageEvent& message);

// Once the window is mapped: asks for full screen again. The state asked for
// before mapping is not always read in time: some managers map the window as
// it is and leave it there. The request to a mapped window is the one every
// manager handles.
void x11_ask_for_full_screen(Display* display, Window window);

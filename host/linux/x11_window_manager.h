#pragma once

#include <X11/Xlib.h>

// Whether a window manager that follows the extended window manager hints
// runs on the display.
bool x11_window_manager_runs(Display* display);

// Asks the window manager, before the window is mapped, for no decorations,
// the keyboard focus and, when full_screen, the whole screen.
void x11_ask_for_frameless(Display* display, Window window, bool full_screen);

// Once the window is mapped: asks for full screen again. The state asked for
// before mapping is not always read in time: some managers map the window as
// it is and leave it there. The request to a mapped window is the one every
// manager handles.
void x11_ask_for_full_screen(Display* display, Window window);

#pragma once

#include <X11/Xlib.h>

#include "host/linux/win32_api.h"

// Whether a window manager that follows the extended window manager hints
// runs on the display.
bool x11_window_manager_runs(Display* display);

// Asks the window manager, before the window is mapped, for no decorations,
// the keyboard focus and, when full_screen, the whole screen.
void x11_ask_for_frameless(Display* display, Window window, bool full_screen);

// Once the window is mapped: asks for full screen again and waits up to 2 s
// for the window manager to give the window the wanted rectangle. Whatever
// the window has then is what it keeps.
void x11_wait_for_full_screen(Display* display, Window window, const RECT& wanted);

#pragma once

#include "x11_handles.h"

// A window made as CreateWindowExA makes one: a maximised window covers the
// screen, a popup has no frame, a visible one is on the screen on return.
X11Window* x11_create_window(Display* display, DWORD style, int x, int y, int width, int height);

// A window that another program made and hands over to be drawn in, with
// its own visual; no window of its own is made.
X11Window* x11_window_given(Display* display, Window window);

// Starts following the window's size, and the window manager's requests to
// close it, from the server's events, which x11_take_window_event takes: no
// round trip per frame to learn the size.
void x11_follow_window(X11Window& window);
void x11_take_window_event(X11Window& window, const XEvent& event);

// A window's rectangle in screen coordinates, wherever a window manager's
// frame has put it.
RECT x11_window_rect(Display* display, Window window);

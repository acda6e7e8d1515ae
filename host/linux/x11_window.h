#pragma once

#include "host/linux/x11_handles.h"

// A window made as CreateWindowExA makes one: a maximised window covers the
// screen, a popup has no frame, a visible one is on the screen on return.
X11Window* x11_create_window(Display* display, DWORD style, int x, int y, int width, int height);

// A window that another program made and hands over to be drawn in, with
// its own visual; no window of its own is made.
X11Window* x11_window_given(Display* display, Window window);

// A window's size, as a rectangle whose left and top are 0.
RECT x11_window_size(Display* display, Window window);

// A window's rectangle in screen coordinates, wherever a window manager's
// frame has put it.
RECT x11_window_rect(Display* display, Window window);

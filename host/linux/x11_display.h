#pragma once

#include <X11/Xlib.h>

// The process's one connection to the X server, opened on first use. Without
// a display there is nothing to draw on, so start-up ends there with a
// message and exit code 1.
Display* x11_display();

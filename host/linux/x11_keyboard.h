#pragma once

#include <X11/Xlib.h>

// Starts listening for key presses anywhere on the display, so that a press
// shorter than a frame is still reported by the next key poll.
void watch_key_presses(Display* display);

#pragma once

#include <X11/Xlib.h>

// Hides or shows the cursor on the whole screen over the X fixes extension.
// Hidden, it stays so for as long as this client is connected, so it comes
// back by itself when the process ends. Without the extension it stays.
void x11_hide_cursor(Display* display, bool hidden);

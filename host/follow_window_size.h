#pragma once

// The one step of the host's frame loop that Windows has no call for, and so
// the one place where the Linux flow differs. A window on Windows keeps the
// rectangle the loop read once; on a Linux desktop the compositor or the
// window manager may give the window a new size or scale between two frames
// (another mode, another output, another scale), and the next frame must be
// drawn at it, never stretched or cropped. The frame loop calls it on every
// system but Windows; the Linux layer defines it with the other Win32 names
// (host/linux/choice/win32_names.cpp).
#include "host/platform.h"

// Sets size to the window's size in pixels as the system last told it (from
// the events pumped so far: no round trip), left and top 0. When that differs
// from size as given, the window's buffers and the viewport are made ready
// for the new size before it returns.
void follow_window_size(HWND window, RECT* size);

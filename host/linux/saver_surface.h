#pragma once

// The way into the Linux layer for the screen-saver fronts over X11 (on the
// layers of a Wayland desktop it is wayland_layer_saver.h). A saver is told
// where to draw rather than making a full-screen window and runs a frame loop
// of its own with the host's frame step.
//
// Over X11 a saver reads no input (whoever started it watches the user): it
// hands the surface's window to attach_rendering_context and draws at
// saver_surface_size. The layer follows that size, the user's request to
// close and the window's end from the system's events, which the saver pumps
// once a frame.
// Over X11 a saver draws on an X window: one another program made (the
// screen-saver daemon's, the root window, one named on the command line) or
// one of its own. The first call connects to the X server DISPLAY names and
// makes X11 the system behind the Win32 names, whatever else the desktop
// runs; without a display the process ends with a line naming it and exit
// code 1. From then on the X errors that a destroyed window brings are taken
// as news of its end; any other X error ends the process with one line and
// exit code 1.
#include <X11/Xlib.h>

#include "host/linux/win32_api.h"

struct SaverSurface {
    HWND window;        // for attach_rendering_context
    Window x11_window;  // the X window drawn on
};

// An existing window, drawn on at whatever size it has; nothing of it but
// its size and its end is watched, and it is never mapped, moved or
// grabbed. A window number that names no window ends start-up with
// "no X window 0x..." (start_up_failure.h).
SaverSurface saver_surface_on_x11_window(Window window);
SaverSurface saver_surface_on_x11_root_window();

// An ordinary top-level window of the saver's own, 1024x768 at first, named
// title; the user may resize it or close it through the window manager.
SaverSurface saver_surface_in_own_x11_window(const char* title);

// With the surface's rendering context current: at most one frame per
// refresh of the screen where the X server offers swap control. A server
// may take the request and not wait all the same (a virtual screen).
void saver_surface_swap_once_per_refresh(const SaverSurface& surface);

// Handles whatever the system has sent, without waiting for more.
void saver_pump_events();

// The size the surface had at the last pump, with left and top 0.
RECT saver_surface_size(const SaverSurface& surface);

// Whether drawing on the surface has come to its end, as of the last pump:
// the window was destroyed (by its owner, or by the server when the owner
// left), or the user asked the window manager to close the saver's own
// window.
bool saver_surface_ended(const SaverSurface& surface);

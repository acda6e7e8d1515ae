#pragma once

#include <wayland-client.h>
#include <wayland-egl.h>

#include "host/linux/egl_context.h"
#include "host/linux/wayland_session.h"
#include "host/linux/win32_api.h"
#include "xdg-shell-client-protocol.h"

// A window over Wayland: an xdg-shell toplevel and the EGL window that
// draws into its surface, which is what its device context stands for.
struct WaylandWindow {
    wl_surface* surface;
    xdg_surface* shell_surface;
    xdg_toplevel* toplevel;
    bool configured;
    bool close_requested;
    int32_t configured_width, configured_height;  // surface coordinates; 0 is "choose"
    int32_t pixel_width, pixel_height;
    wl_egl_window* egl_window;
    EglDeviceContext device_context;
};

// A window as CreateWindowExA makes one: full screen on the first output
// when maximised, opaque, with the compositor's first configure received, so
// that its size in pixels is known before anything is drawn. A popup gets no
// decorations anyway: a toplevel draws its own, and this one draws none.
WaylandWindow& wayland_create_window(WaylandSession& session, DWORD style, int width, int height);

#pragma once

#include <wayland-client.h>
#include <wayland-egl.h>

#include <vector>

#include "egl_context.h"
#include "wayland_fractional_scale.h"
#include "wayland_session.h"
#include "win32_api.h"
#include "xdg-shell-client-protocol.h"

// A window over Wayland: an xdg-shell toplevel and the EGL window that
// draws into its surface, which is what its device context stands for. The
// compositor may configure it again at any time (a new mode, another
// output, a new scale); that news is kept here as it comes and applied only
// between two frames (wayland_apply_configure), so that a frame is drawn at
// one size throughout.
struct WaylandWindow {
    wl_surface* surface;
    xdg_surface* shell_surface;
    xdg_toplevel* toplevel;
    bool maximised;
    int32_t normal_width, normal_height;  // as asked for, surface coordinates
    bool configured;                      // the first configure has come
    bool configure_pending;               // one has come that is not applied yet
    uint32_t pending_serial;
    bool close_requested;
    int32_t configured_width, configured_height;  // surface coordinates; 0 is "choose"
    // The outputs the surface is on, and the buffer scale the compositor
    // asked for itself (0 while it has not), which wins over theirs.
    std::vector<const WaylandOutput*> entered;
    int32_t preferred_scale;
    // As applied: what the buffers and the frames have.
    int32_t buffer_scale;
    int32_t pixel_width, pixel_height;
    wl_egl_window* egl_window;
    EglDeviceContext device_context;
    WaylandFractionalScale fractional;  // exact pixels where offered
};

// A window as CreateWindowExA makes one: full screen on the output the
// compositor chooses when maximised, opaque, with the compositor's first
// configure applied, so that its size in pixels is known before anything is
// drawn. A popup gets no decorations anyway: a toplevel draws its own, and
// this one draws none. The compositor not configuring it within a few
// seconds is a start-up failure.
WaylandWindow& wayland_create_window(WaylandSession& session, DWORD style, int width, int height);

// Between two frames: takes up the size and scale the compositor gave since
// the last call. The buffer is the configured size times the buffer scale,
// or its exact pixels where the compositor tells a fractional scale (a full
// screen window: its output's mode size, wayland_fractional_scale.h);
// the EGL window, if there is one, is resized to it, and the configure is
// acknowledged with the frame that follows. True when the size in pixels
// changed.
bool wayland_apply_configure(WaylandWindow& window);

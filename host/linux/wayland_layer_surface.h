#pragma once

// One output's surface on a layer of the desktop over Wayland (layer-shell):
// where the overlay or the live wallpaper draws on that output. It lies on
// the overlay layer or the background layer, anchored to the four edges at
// the size the compositor gives, with an EGL window surface of its own; one
// OpenGL context serves every surface of the process (WaylandLayerDrawing).
// Every configure is followed: the next frame is drawn at the new size, at
// the output's current integer scale.
//
// Frames are paced by the surface's own frame callback: it is ready for a
// frame once it is configured and the compositor has shown the frame before,
// and swaps never wait (swap interval 0), so a surface the compositor shows
// nothing of holds back no other.
#include <EGL/egl.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include "host/linux/egl_context.h"
#include "host/linux/layer_shell_protocol.h"
#include "host/linux/wayland_session.h"

enum class WaylandLayer { overlay, background };

// What every surface of the process draws with: one EGL display, format and
// context, the first surface configured choosing the format and making the
// context.
struct WaylandLayerDrawing {
    EGLDisplay display;
    int format;  // EGL's number, 0 until the first surface is configured
    EGLContext context;
    bool versions_checked;
};

struct WaylandLayerSurface {
    unsigned number;  // counted from 1 over the process's life
    WaylandOutput* output;
    WaylandLayerDrawing* drawing;
    wl_surface* surface;  // null once the compositor closed it
    zwlr_layer_surface_v1* layer_surface;
    bool configured;
    bool shown;                     // a frame has been presented
    int32_t width, height;          // surface coordinates, from the last configure
    int32_t applied_scale;          // the buffer scale of the frames drawn so far
    int32_t pixel_width, pixel_height;  // of the EGL window
    wl_callback* frame_callback;    // until the compositor shows the last frame
    wl_egl_window* egl_window;      // from the first configure on
    EglDeviceContext device_context;
    bool swap_interval_set;
};

// Puts the surface on the output and commits it, to be configured. On the
// overlay layer it asks for the keyboard exclusively; on the background
// layer for none.
void wayland_make_layer_surface(WaylandLayerSurface& surface, WaylandLayer layer,
                                WaylandOutput& output, WaylandLayerDrawing& drawing);

// Lets go of the surface and everything made for it; its surface is null
// afterwards. The compositor closing it does the same.
void wayland_destroy_layer_surface(WaylandLayerSurface& surface);

// Ready for a frame: configured, and the frame before shown.
bool wayland_layer_surface_ready(const WaylandLayerSurface& surface);

// The context current on the surface; the EGL window follows the last
// configure and the output's scale, and its size in pixels is the surface's
// pixel_width and pixel_height.
void wayland_begin_layer_frame(WaylandLayerSurface& surface);

// Asks for the surface's next frame callback and swaps without waiting.
void wayland_present_layer_frame(WaylandLayerSurface& surface);

// Asks again for the keyboard: no keyboard, then the keyboard exclusively,
// each with a commit of its own. The compositor then gives the focus to this
// surface: sway 1.7 hands the keyboard to the topmost exclusive layer surface
// whenever the request is committed, KWin 5.27 when the interactivity
// changes to exclusive (the same request made again does nothing there).
void wayland_claim_keyboard(WaylandLayerSurface& surface);

#pragma once

// A saver's surfaces on the desktop's layers over Wayland (layer-shell): one
// per output, on the overlay layer or the background layer, anchored to the
// four edges at the size the compositor gives, each with an EGL window
// surface of its own and one OpenGL context for them all.
//
// The layer keeps its own registry for what only these surfaces need: the
// layer shell, the outputs as they come and go and, for the overlay, the
// seat whose input ends it. An output gets its surface when it has told its
// scale (its first done), at once also while the saver runs; an output that
// goes away (its global removed, or its surface closed by the compositor)
// takes its own surface with it and leaves the others be. Every later
// configure is followed: the next frame is drawn at the new size, at the
// output's current integer scale, or at its exact pixels where the
// compositor tells a fractional scale (wayland_fractional_scale.h).
//
// Frames are paced by each surface's own frame callback: a surface is ready
// for a frame once it is configured and the compositor has shown the frame
// before, and swaps never wait (swap interval 0), so a surface the
// compositor shows nothing of holds back no other.
#include <EGL/egl.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include <list>

#include "host/linux/egl_context.h"
#include "host/linux/wayland_fractional_scale.h"
#include "host/linux/wayland_saver_input.h"
#include "host/linux/layer_shell_protocol.h"

struct WaylandLayerOutput;

struct WaylandLayerSurface {
    unsigned number;  // counted from 1 over the process's life
    WaylandLayerOutput* output;
    wl_surface* surface;
    zwlr_layer_surface_v1* layer_surface;
    bool configured;
    int32_t width, height;          // surface coordinates, from the last configure
    int32_t applied_scale;          // the buffer scale of the frames drawn so far
    int32_t pixel_width, pixel_height;  // of the EGL window
    wl_callback* frame_callback;    // until the compositor shows the last frame
    wl_egl_window* egl_window;      // from the first configure on
    EglDeviceContext device_context;
    bool swap_interval_set;
    WaylandFractionalScale fractional;  // exact pixels where offered
};

struct WaylandLayerOutput {
    uint32_t name;  // the registry's
    wl_output* output;
    int32_t scale;
    bool described;                // its first done came
    WaylandLayerSurface* surface;  // null before the first done and once closed
};

enum class WaylandLayer { overlay, background };

struct WaylandLayerSurfaces {
    WaylandLayer layer;
    wl_registry* registry;
    zwlr_layer_shell_v1* shell;  // null when the compositor offers none
    wl_seat* seat;               // the overlay's only
    WaylandSaverInput input;
    std::list<WaylandLayerOutput> outputs;  // listeners hold their addresses
    unsigned surfaces_made;
    EGLDisplay display;
    int format;  // EGL's number, 0 until the first surface is configured
    EGLContext context;
    bool versions_checked;
};

// The process's one set, connected with the Wayland platform chosen first
// (platform_choice.h). Without a layer shell, the process ends with one line
// and exit code 1.
WaylandLayerSurfaces& wayland_layer_surfaces();
void wayland_start_layer_surfaces(WaylandLayerSurfaces& surfaces, WaylandLayer layer);

// Ready for a frame: configured, and the frame before shown.
bool wayland_layer_surface_ready(const WaylandLayerSurface& surface);

// The context current on the surface; the EGL window follows the last
// configure and the output's scale. Returns the size in pixels.
void wayland_begin_layer_frame(WaylandLayerSurfaces& surfaces, WaylandLayerSurface& surface);

// Asks for the surface's next frame callback and swaps without waiting.
void wayland_present_layer_frame(WaylandLayerSurfaces& surfaces, WaylandLayerSurface& surface);

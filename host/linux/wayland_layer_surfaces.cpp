#include "host/linux/wayland_layer_surfaces.h"

#include <errno.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>

#include "host/linux/failure_exit.h"
#include "host/linux/gl_requirements.h"
#include "host/linux/start_up_failure.h"
#include "host/linux/wayland_requests.h"
#include "host/linux/wayland_session.h"

// After EGL's own header, which it needs.
#include <EGL/eglext.h>

namespace {

// Versions these surfaces are written for; a compositor may offer newer
// ones.
constexpr uint32_t shell_version = 1;
constexpr uint32_t output_version = 2;  // scale and done from 2
constexpr uint32_t seat_version = 4;

// The surfaces draw the effect's opaque picture: red, green and blue of 8
// bits, nothing else asked for, as the programs' windows ask.
PIXELFORMATDESCRIPTOR format_request() {
    PIXELFORMATDESCRIPTOR request = {};
    request.nSize = sizeof request;
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    request.cColorBits = 24;
    return request;
}

void release_egl_window(WaylandLayerSurfaces& surfaces, WaylandLayerSurface& surface) {
    if (surface.device_context.surface != EGL_NO_SURFACE) {
        if (eglGetCurrentSurface(EGL_DRAW) == surface.device_context.surface)
            eglMakeCurrent(surfaces.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroySurface(surfaces.display, surface.device_context.surface);
        surface.device_context.surface = EGL_NO_SURFACE;
    }
    if (surface.egl_window) wl_egl_window_destroy(surface.egl_window);
    surface.egl_window = nullptr;
    surface.swap_interval_set = false;  // it was the EGL surface's
}

void destroy_surface(WaylandLayerSurfaces& surfaces, WaylandLayerSurface* surface) {
    if (!surface) return;
    if (surface->frame_callback) wl_callback_destroy(surface->frame_callback);
    release_egl_window(surfaces, *surface);
    wayland_release_fractional_scale(surface->fractional);
    zwlr_layer_surface_v1_destroy(surface->layer_surface);
    wl_surface_destroy(surface->surface);
    surface->output->surface = nullptr;
    delete surface;
}

// The first configure gives the surface its EGL window, and so does every
// later change of its size in pixels; the first surface configured chooses
// the format and makes the context all of them share.
void make_egl_window(WaylandLayerSurfaces& surfaces, WaylandLayerSurface& surface,
                     int32_t pixel_width, int32_t pixel_height) {
    surface.pixel_width = pixel_width;
    surface.pixel_height = pixel_height;
    surface.egl_window =
        wl_egl_window_create(surface.surface, surface.pixel_width, surface.pixel_height);
    surface.device_context = {surfaces.display,
                              reinterpret_cast<EGLNativeWindowType>(surface.egl_window), nullptr,
                              EGL_NO_SURFACE};
    if (!surfaces.format) surfaces.format = egl_choose_format(surface.device_context, format_request());
    if (!egl_set_format(surface.device_context, surfaces.format))
        start_up_failure("no double-buffered RGB OpenGL format for the Wayland surfaces");
    if (!surfaces.context) surfaces.context = egl_create_context(surface.device_context);
}

void on_configure(void* data, zwlr_layer_surface_v1* layer_surface, uint32_t serial,
                  uint32_t width, uint32_t height) {
    auto& surface = *static_cast<WaylandLayerSurface*>(data);
    zwlr_layer_surface_v1_ack_configure(layer_surface, serial);
    // Anchored to all four edges, the surface is given its output's size;
    // a size of 0 would leave it to the surface, which has none of its own.
    if (width == 0 || height == 0) return;
    surface.width = static_cast<int32_t>(width);
    surface.height = static_cast<int32_t>(height);
    surface.configured = true;
    if (!surface.egl_window)
        make_egl_window(wayland_layer_surfaces(), surface, surface.width * surface.applied_scale,
                        surface.height * surface.applied_scale);
}
void on_closed(void* data, zwlr_layer_surface_v1*) {
    destroy_surface(wayland_layer_surfaces(), static_cast<WaylandLayerSurface*>(data));
}
const zwlr_layer_surface_v1_listener layer_surface_listener = {on_configure, on_closed};

void on_frame_done(void* data, wl_callback* callback, uint32_t) {
    wl_callback_destroy(callback);
    static_cast<WaylandLayerSurface*>(data)->frame_callback = nullptr;
}
const wl_callback_listener frame_listener = {on_frame_done};

void make_surface(WaylandLayerSurfaces& surfaces, WaylandLayerOutput& output) {
    WaylandSession& session = wayland_session();
    auto* surface = new WaylandLayerSurface{};
    surface->number = ++surfaces.surfaces_made;
    surface->output = &output;
    surface->surface = wl_compositor_create_surface(session.compositor);
    const bool overlay = surfaces.layer == WaylandLayer::overlay;
    surface->layer_surface = zwlr_layer_shell_v1_get_layer_surface(
        surfaces.shell, surface->surface, output.output,
        overlay ? ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY : ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND,
        program_invocation_short_name);
    zwlr_layer_surface_v1_add_listener(surface->layer_surface, &layer_surface_listener, surface);
    // The whole output, whatever else reserves part of it (panels, bars).
    zwlr_layer_surface_v1_set_size(surface->layer_surface, 0, 0);
    zwlr_layer_surface_v1_set_anchor(surface->layer_surface,
                                     ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                         ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                         ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                         ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_exclusive_zone(surface->layer_surface, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        surface->layer_surface, overlay ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE
                                        : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    wayland_make_opaque(session.compositor, surface->surface);
    wayland_follow_fractional_scale(surface->fractional, surface->surface);
    surface->applied_scale = output.scale;
    wl_surface_set_buffer_scale(surface->surface, output.scale);
    wl_surface_commit(surface->surface);
    output.surface = surface;
}

WaylandLayerOutput& output_of(void* data) { return *static_cast<WaylandLayerOutput*>(data); }

void on_output_geometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t,
                        const char*, const char*, int32_t) {}
void on_output_mode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {}
// The output has told its scale: it gets its surface the first time.
void on_output_done(void* data, wl_output*) {
    WaylandLayerOutput& output = output_of(data);
    if (output.described) return;
    output.described = true;
    make_surface(wayland_layer_surfaces(), output);
}
void on_output_scale(void* data, wl_output*, int32_t factor) {
    output_of(data).scale = std::max(factor, 1);
}
const wl_output_listener output_listener = {on_output_geometry, on_output_mode, on_output_done,
                                            on_output_scale};

void on_global(void* data, wl_registry* registry, uint32_t name, const char* interface,
               uint32_t version) {
    auto& surfaces = *static_cast<WaylandLayerSurfaces*>(data);
    if (strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0 && !surfaces.shell) {
        surfaces.shell = wayland_bind<zwlr_layer_shell_v1>(
            registry, name, zwlr_layer_shell_v1_interface, version, shell_version);
    } else if (strcmp(interface, wl_output_interface.name) == 0 && version >= output_version) {
        auto* output =
            wayland_bind<wl_output>(registry, name, wl_output_interface, version, output_version);
        surfaces.outputs.push_back({name, output, 1, false, nullptr});
        wl_output_add_listener(surfaces.outputs.back().output, &output_listener,
                               &surfaces.outputs.back());
    } else if (strcmp(interface, wl_seat_interface.name) == 0 && !surfaces.seat &&
               surfaces.layer == WaylandLayer::overlay) {
        surfaces.seat =
            wayland_bind<wl_seat>(registry, name, wl_seat_interface, version, seat_version);
        wayland_watch_saver_input(surfaces.input, surfaces.seat);
    }
}

// An output that goes away takes its surface with it.
void on_global_remove(void* data, wl_registry*, uint32_t name) {
    auto& surfaces = *static_cast<WaylandLayerSurfaces*>(data);
    const auto output = std::find_if(surfaces.outputs.begin(), surfaces.outputs.end(),
                                     [name](const WaylandLayerOutput& o) { return o.name == name; });
    if (output == surfaces.outputs.end()) return;
    destroy_surface(surfaces, output->surface);
    wl_output_destroy(output->output);
    surfaces.outputs.erase(output);
}
const wl_registry_listener registry_listener = {on_global, on_global_remove};

}  // namespace

WaylandLayerSurfaces& wayland_layer_surfaces() {
    static WaylandLayerSurfaces surfaces = {};
    return surfaces;
}

void wayland_start_layer_surfaces(WaylandLayerSurfaces& surfaces, WaylandLayer layer) {
    WaylandSession& session = wayland_session();
    surfaces.layer = layer;
    surfaces.registry = wl_display_get_registry(session.display);
    wl_registry_add_listener(surfaces.registry, &registry_listener, &surfaces);
    if (!wayland_round_trip(session, wayland_answer_seconds))
        wayland_fail("cannot read the Wayland compositor's globals");
    if (!surfaces.shell)
        exit_with_failure("the Wayland compositor offers no layer shell (zwlr_layer_shell_v1)");
    // EGL before any surface is shown: should it fail, nothing was.
    surfaces.display = egl_display_of(EGL_PLATFORM_WAYLAND_KHR, session.display);
    // The outputs' scales, and with them their surfaces.
    if (!wayland_round_trip(session, wayland_answer_seconds))
        wayland_fail("cannot read the Wayland outputs");
}

bool wayland_layer_surface_ready(const WaylandLayerSurface& surface) {
    return surface.configured && surface.egl_window && !surface.frame_callback;
}

void wayland_begin_layer_frame(WaylandLayerSurfaces& surfaces, WaylandLayerSurface& surface) {
    // The size of the last configure at the output's current scale, both
    // taking effect with the commit of this frame's swap. The surface
    // covers its output whole.
    const WaylandBufferSize buffer =
        wayland_buffer_size(surface.fractional, surface.width, surface.height,
                            surface.output->scale, wayland_output_named(surface.output->name));
    const int32_t scale = buffer.scale;
    const int32_t pixel_width = buffer.width, pixel_height = buffer.height;
    if (pixel_width != surface.pixel_width || pixel_height != surface.pixel_height) {
        // A new EGL window at the new size, not the old one resized: with
        // swaps that do not wait, the software rasteriser crashed inside the
        // swap after a resize, within a few dozen changes of the output's
        // mode; a new window holds no buffer of the old size.
        release_egl_window(surfaces, surface);
        make_egl_window(surfaces, surface, pixel_width, pixel_height);
    }
    if (scale != surface.applied_scale) {
        wl_surface_set_buffer_scale(surface.surface, scale);
        surface.applied_scale = scale;
    }
    if (!eglMakeCurrent(surfaces.display, surface.device_context.surface,
                        surface.device_context.surface, surfaces.context))
        start_up_failure("cannot make the OpenGL context current");
    // The surface's frame callbacks pace it: a swap must not wait as well.
    if (!surface.swap_interval_set) {
        eglSwapInterval(surfaces.display, 0);
        surface.swap_interval_set = true;
    }
    if (!surfaces.versions_checked) {
        require_gl_versions();
        surfaces.versions_checked = true;
    }
}

void wayland_present_layer_frame(WaylandLayerSurfaces& surfaces, WaylandLayerSurface& surface) {
    // Asked for before the swap, whose commit carries the request.
    surface.frame_callback = wl_surface_frame(surface.surface);
    wl_callback_add_listener(surface.frame_callback, &frame_listener, &surface);
    if (!eglSwapBuffers(surfaces.display, surface.device_context.surface))
        wayland_fail("cannot present the frame");
}

#include "host/linux/wayland_layer_surface.h"

#include <errno.h>
#include <stdint.h>

#include "host/linux/gl_requirements.h"
#include "host/linux/start_up_failure.h"
#include "host/linux/wayland_requests.h"

namespace {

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

void release_egl_window(WaylandLayerSurface& surface) {
    const EGLDisplay display = surface.drawing->display;
    if (surface.device_context.surface != EGL_NO_SURFACE) {
        if (eglGetCurrentSurface(EGL_DRAW) == surface.device_context.surface)
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroySurface(display, surface.device_context.surface);
        surface.device_context.surface = EGL_NO_SURFACE;
    }
    if (surface.egl_window) wl_egl_window_destroy(surface.egl_window);
    surface.egl_window = nullptr;
    surface.swap_interval_set = false;  // it was the EGL surface's
}

// The first configure gives the surface its EGL window, and so does every
// later change of its size in pixels; the first surface configured chooses
// the format and makes the context all of them share.
void make_egl_window(WaylandLayerSurface& surface, int32_t pixel_width, int32_t pixel_height) {
    WaylandLayerDrawing& drawing = *surface.drawing;
    surface.pixel_width = pixel_width;
    surface.pixel_height = pixel_height;
    surface.egl_window =
        wl_egl_window_create(surface.surface, surface.pixel_width, surface.pixel_height);
    surface.device_context = {drawing.display,
                              reinterpret_cast<EGLNativeWindowType>(surface.egl_window), nullptr,
                              EGL_NO_SURFACE};
    if (!drawing.format) drawing.format = egl_choose_format(surface.device_context, format_request());
    if (!egl_set_format(surface.device_context, drawing.format))
        start_up_failure("no double-buffered RGB OpenGL format for the Wayland surfaces");
    if (!drawing.context) drawing.context = egl_create_context(surface.device_context);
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
        make_egl_window(surface, surface.width * surface.applied_scale,
                        surface.height * surface.applied_scale);
}
// The output is going away, or the compositor took the surface for a reason
// of its own: it is not drawn on again.
void on_closed(void* data, zwlr_layer_surface_v1*) {
    wayland_destroy_layer_surface(*static_cast<WaylandLayerSurface*>(data));
}
const zwlr_layer_surface_v1_listener layer_surface_listener = {on_configure, on_closed};

void on_frame_done(void* data, wl_callback* callback, uint32_t) {
    wl_callback_destroy(callback);
    static_cast<WaylandLayerSurface*>(data)->frame_callback = nullptr;
}
const wl_callback_listener frame_listener = {on_frame_done};

}  // namespace

void wayland_make_layer_surface(WaylandLayerSurface& surface, WaylandLayer layer,
                                WaylandOutput& output, WaylandLayerDrawing& drawing) {
    const WaylandSession& session = wayland_session();
    static unsigned surfaces_made = 0;
    surface.number = ++surfaces_made;
    surface.output = &output;
    surface.drawing = &drawing;
    surface.surface = wl_compositor_create_surface(session.compositor);
    const bool overlay = layer == WaylandLayer::overlay;
    surface.layer_surface = zwlr_layer_shell_v1_get_layer_surface(
        session.layer_shell, surface.surface, output.output,
        overlay ? ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY : ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND,
        program_invocation_short_name);
    zwlr_layer_surface_v1_add_listener(surface.layer_surface, &layer_surface_listener, &surface);
    // The whole output, whatever else reserves part of it (panels, bars).
    zwlr_layer_surface_v1_set_size(surface.layer_surface, 0, 0);
    zwlr_layer_surface_v1_set_anchor(surface.layer_surface,
                                     ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                         ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                         ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                         ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_exclusive_zone(surface.layer_surface, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        surface.layer_surface, overlay ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE
                                       : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    wayland_make_opaque(session.compositor, surface.surface);
    surface.applied_scale = output.scale;
    wl_surface_set_buffer_scale(surface.surface, output.scale);
    wl_surface_commit(surface.surface);
}

void wayland_destroy_layer_surface(WaylandLayerSurface& surface) {
    if (!surface.surface) return;
    if (surface.frame_callback) wl_callback_destroy(surface.frame_callback);
    surface.frame_callback = nullptr;
    release_egl_window(surface);
    // A later surface may get the same address: the focus is not taken for it.
    WaylandKeyboard& keyboard = wayland_session().seat.keyboard;
    if (keyboard.focus == surface.surface) keyboard.focus = nullptr;
    zwlr_layer_surface_v1_destroy(surface.layer_surface);
    wl_surface_destroy(surface.surface);
    surface.layer_surface = nullptr;
    surface.surface = nullptr;
}

bool wayland_layer_surface_ready(const WaylandLayerSurface& surface) {
    return surface.surface && surface.configured && surface.egl_window && !surface.frame_callback;
}

void wayland_begin_layer_frame(WaylandLayerSurface& surface) {
    WaylandLayerDrawing& drawing = *surface.drawing;
    // The size of the last configure at the output's current scale, both
    // taking effect with the commit of this frame's swap.
    const int32_t scale = surface.output->scale;
    const int32_t pixel_width = surface.width * scale, pixel_height = surface.height * scale;
    if (pixel_width != surface.pixel_width || pixel_height != surface.pixel_height) {
        // A new EGL window at the new size, not the old one resized: with
        // swaps that do not wait, the software rasteriser crashed inside the
        // swap after a resize, within a few dozen changes of the output's
        // mode; a new window holds no buffer of the old size.
        release_egl_window(surface);
        make_egl_window(surface, pixel_width, pixel_height);
    }
    if (scale != surface.applied_scale) {
        wl_surface_set_buffer_scale(surface.surface, scale);
        surface.applied_scale = scale;
    }
    if (!eglMakeCurrent(drawing.display, surface.device_context.surface,
                        surface.device_context.surface, drawing.context))
        start_up_failure("cannot make the OpenGL context current");
    // The surface's frame callbacks pace it: a swap must not wait as well.
    if (!surface.swap_interval_set) {
        eglSwapInterval(drawing.display, 0);
        surface.swap_interval_set = true;
    }
    if (!drawing.versions_checked) {
        require_gl_versions();
        drawing.versions_checked = true;
    }
}

void wayland_present_layer_frame(WaylandLayerSurface& surface) {
    // Asked for before the swap, whose commit carries the request.
    surface.frame_callback = wl_surface_frame(surface.surface);
    wl_callback_add_listener(surface.frame_callback, &frame_listener, &surface);
    if (!eglSwapBuffers(surface.drawing->display, surface.device_context.surface))
        wayland_fail("cannot present the frame");
    surface.shown = true;
    wayland_session().frame_shown = true;
}

void wayland_claim_keyboard(WaylandLayerSurface& surface) {
    // None first, then exclusive again, each committed: a change of the
    // interactivity, which is what KWin acts on.
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        surface.layer_surface, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    wl_surface_commit(surface.surface);
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        surface.layer_surface, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    wl_surface_commit(surface.surface);
}

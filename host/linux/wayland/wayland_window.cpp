#include "wayland_window.h"

#include <errno.h>
#include <stdint.h>

#include <algorithm>

#include "start_up_failure.h"
#include "wayland_requests.h"

namespace {

// How long the compositor may take to configure a new window.
constexpr double configure_seconds = 5.0;

void on_shell_surface_configure(void* data, xdg_surface*, uint32_t serial) {
    auto& window = *static_cast<WaylandWindow*>(data);
    window.configured = true;
    window.configure_pending = true;
    window.pending_serial = serial;
}
const xdg_surface_listener shell_surface_listener = {on_shell_surface_configure};

void on_toplevel_configure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
    auto& window = *static_cast<WaylandWindow*>(data);
    window.configured_width = width;
    window.configured_height = height;
}
void on_toplevel_close(void* data, xdg_toplevel*) {
    static_cast<WaylandWindow*>(data)->close_requested = true;
}
const xdg_toplevel_listener toplevel_listener = {on_toplevel_configure, on_toplevel_close};

const WaylandOutput* output_of(wl_output* output) {
    return static_cast<const WaylandOutput*>(wl_output_get_user_data(output));
}
void on_enter(void* data, wl_surface*, wl_output* output) {
    auto& window = *static_cast<WaylandWindow*>(data);
    if (output) window.entered.push_back(output_of(output));
}
void on_leave(void* data, wl_surface*, wl_output* output) {
    auto& entered = static_cast<WaylandWindow*>(data)->entered;
    if (output) entered.erase(std::remove(entered.begin(), entered.end(), output_of(output)),
                              entered.end());
}
#ifdef WL_SURFACE_PREFERRED_BUFFER_SCALE_SINCE_VERSION
void on_preferred_scale(void* data, wl_surface*, int32_t factor) {
    static_cast<WaylandWindow*>(data)->preferred_scale = factor;
}
void on_preferred_transform(void*, wl_surface*, uint32_t) {}
const wl_surface_listener surface_listener = {on_enter, on_leave, on_preferred_scale,
                                              on_preferred_transform};
#else
const wl_surface_listener surface_listener = {on_enter, on_leave};
#endif

// The output whose scale and mode count before the compositor names one:
// the largest scale of all, so that a first frame is never drawn coarser
// than the output it lands on.
const WaylandOutput* likeliest_output(const WaylandSession& session) {
    const WaylandOutput* likeliest = nullptr;
    for (const WaylandOutput& output : session.outputs)
        if (!output.gone && (!likeliest || output.scale > likeliest->scale)) likeliest = &output;
    return likeliest;
}

// The integer scale the buffers are drawn at: the one the compositor asks
// for where it does, else the largest of the outputs the surface is on, so
// that the picture is at each output's full resolution or scaled down,
// never up.
int32_t wanted_scale(const WaylandWindow& window, const WaylandOutput* fallback) {
    if (window.preferred_scale > 0) return window.preferred_scale;
    int32_t scale = 0;
    for (const WaylandOutput* output : window.entered)
        if (!output->gone) scale = std::max(scale, output->scale);
    if (scale > 0) return scale;
    return fallback ? fallback->scale : 1;
}

}  // namespace

WaylandWindow& wayland_create_window(WaylandSession& session, DWORD style, int width,
                                     int height) {
    if (!likeliest_output(session)) start_up_failure("the Wayland compositor has no output");

    // Kept for as long as the process runs, as the surface is.
    WaylandWindow& window = *new WaylandWindow{};
    window.maximised = style & WS_MAXIMIZE;
    window.normal_width = width;
    window.normal_height = height;
    window.surface = wl_compositor_create_surface(session.compositor);
    wl_surface_add_listener(window.surface, &surface_listener, &window);
    window.shell_surface = xdg_wm_base_get_xdg_surface(session.shell, window.surface);
    xdg_surface_add_listener(window.shell_surface, &shell_surface_listener, &window);
    window.toplevel = xdg_surface_get_toplevel(window.shell_surface);
    xdg_toplevel_add_listener(window.toplevel, &toplevel_listener, &window);
    xdg_toplevel_set_title(window.toplevel, program_invocation_short_name);
    xdg_toplevel_set_app_id(window.toplevel, program_invocation_short_name);
    // No output named: the compositor puts it where the user works, the
    // output with the focus on the desktops tried.
    if (window.maximised) xdg_toplevel_set_fullscreen(window.toplevel, nullptr);

    wayland_make_opaque(session.compositor, window.surface);
    wayland_follow_fractional_scale(window.fractional, window.surface);
    wl_surface_commit(window.surface);

    if (!wayland_dispatch_until([&window] { return window.configured; }, configure_seconds))
        start_up_failure("the Wayland compositor did not configure the window");
    wayland_apply_configure(window);
    return window;
}

bool wayland_apply_configure(WaylandWindow& window) {
    const WaylandSession& session = wayland_session();
    const WaylandOutput* fallback = window.entered.empty() ? likeliest_output(session)
                                                           : window.entered.front();
    const int32_t scale = wanted_scale(window, fallback);
    // A size of 0 leaves it to the client: the output's, or the normal one.
    int32_t width = window.configured_width, height = window.configured_height;
    if (width <= 0 || height <= 0) {
        if (window.maximised && fallback && fallback->mode_width > 0) {
            width = fallback->mode_width / std::max(fallback->scale, 1);
            height = fallback->mode_height / std::max(fallback->scale, 1);
        } else {
            width = window.normal_width;
            height = window.normal_height;
        }
    }
    const WaylandBufferSize buffer = wayland_buffer_size(window.fractional, width, height, scale,
                                                         window.maximised ? fallback : nullptr);
    const bool resized = buffer.width != window.pixel_width || buffer.height != window.pixel_height;
    // Drawn at the outputs' own resolution, not scaled up by the compositor.
    // The scale and the new buffer reach the compositor together, with the
    // next frame's commit.
    if (buffer.scale != window.buffer_scale) wl_surface_set_buffer_scale(window.surface, buffer.scale);
    window.buffer_scale = buffer.scale;
    window.pixel_width = buffer.width;
    window.pixel_height = buffer.height;
    if (resized && window.egl_window)
        wl_egl_window_resize(window.egl_window, window.pixel_width, window.pixel_height, 0, 0);
    if (window.configure_pending) {
        xdg_surface_ack_configure(window.shell_surface, window.pending_serial);
        window.configure_pending = false;
    }
    return resized;
}

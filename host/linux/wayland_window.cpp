#include "host/linux/wayland_window.h"

#include <errno.h>
#include <stdint.h>

#include "host/linux/start_up_failure.h"

namespace {

void on_shell_surface_configure(void* data, xdg_surface* shell_surface, uint32_t serial) {
    xdg_surface_ack_configure(shell_surface, serial);
    static_cast<WaylandWindow*>(data)->configured = true;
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

}  // namespace

WaylandWindow& wayland_create_window(WaylandSession& session, DWORD style, int width,
                                     int height) {
    if (session.outputs.empty()) start_up_failure("the Wayland compositor has no output");
    const WaylandOutput& output = session.outputs.front();
    const bool maximised = style & WS_MAXIMIZE;

    // Kept for as long as the process runs, as the surface is.
    WaylandWindow& window = *new WaylandWindow{};
    window.surface = wl_compositor_create_surface(session.compositor);
    window.shell_surface = xdg_wm_base_get_xdg_surface(session.shell, window.surface);
    xdg_surface_add_listener(window.shell_surface, &shell_surface_listener, &window);
    window.toplevel = xdg_surface_get_toplevel(window.shell_surface);
    xdg_toplevel_add_listener(window.toplevel, &toplevel_listener, &window);
    xdg_toplevel_set_title(window.toplevel, program_invocation_short_name);
    xdg_toplevel_set_app_id(window.toplevel, program_invocation_short_name);
    if (maximised) xdg_toplevel_set_fullscreen(window.toplevel, output.output);

    // The texts write an alpha below 1; nothing behind the window may show
    // through it, whatever format the buffers have.
    wl_region* everywhere = wl_compositor_create_region(session.compositor);
    wl_region_add(everywhere, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_set_opaque_region(window.surface, everywhere);
    wl_region_destroy(everywhere);
    // Drawn at the output's own resolution, not scaled up by the compositor.
    wl_surface_set_buffer_scale(window.surface, output.scale);
    wl_surface_commit(window.surface);

    if (!wayland_dispatch_until([&window] { return window.configured; }, 10.0))
        start_up_failure("the Wayland compositor did not configure the window");

    // A size of 0 leaves it to the client: the output's, or the normal one.
    const int32_t scale = output.scale;
    if (window.configured_width > 0 && window.configured_height > 0) {
        window.pixel_width = window.configured_width * scale;
        window.pixel_height = window.configured_height * scale;
    } else if (maximised && output.mode_width > 0) {
        window.pixel_width = output.mode_width;
        window.pixel_height = output.mode_height;
    } else {
        window.pixel_width = width * scale;
        window.pixel_height = height * scale;
    }
    return window;
}

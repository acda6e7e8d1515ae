#include "host/linux/wayland_globals.h"

#include <stdarg.h>
#include <string.h>

#include <algorithm>


#include "host/linux/layer_shell_protocol.h"
#include "host/linux/start_up_failure.h"
#include "host/linux/wayland_requests.h"

namespace {

// Versions this layer is written for; a compositor may offer newer ones.
// Buffer scale from 3; the surface names the scale it wants from 6, where
// the client library knows that version (Debian 12's offers up to 5).
#ifdef WL_SURFACE_PREFERRED_BUFFER_SCALE_SINCE_VERSION
constexpr uint32_t compositor_version = 6;
#else
constexpr uint32_t compositor_version = 4;
#endif
constexpr uint32_t output_version = 2;      // scale and done from 2
constexpr uint32_t seat_version = 4;
constexpr uint32_t shell_version = 1;
constexpr uint32_t layer_shell_version = 1;

// libwayland writes its own complaints to standard error; the layer says
// what went wrong in its one line instead.
void quiet(const char*, va_list) {}

void on_output_geometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t,
                        const char*, const char*, int32_t) {}
void on_output_mode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height,
                    int32_t refresh) {
    if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
    auto* output = static_cast<WaylandOutput*>(data);
    output->mode_width = width;
    output->mode_height = height;
    output->refresh_millihertz = refresh;
}
// The first done completes the output's description: it is told to the
// watch, if any, then.
void on_output_done(void* data, wl_output*) {
    auto* output = static_cast<WaylandOutput*>(data);
    if (output->described) return;
    output->described = true;
    const WaylandOutputWatch& watch = wayland_session().output_watch;
    if (watch.described && !output->gone) watch.described(*output);
}
void on_output_scale(void* data, wl_output*, int32_t factor) {
    static_cast<WaylandOutput*>(data)->scale = std::max(factor, 1);
}
const wl_output_listener output_listener = {on_output_geometry, on_output_mode, on_output_done,
                                            on_output_scale};

void on_shell_ping(void*, xdg_wm_base* shell, uint32_t serial) { xdg_wm_base_pong(shell, serial); }
const xdg_wm_base_listener shell_listener = {on_shell_ping};

void on_global(void* data, wl_registry* registry, uint32_t name, const char* interface,
               uint32_t version) {
    auto& session = *static_cast<WaylandSession*>(data);
    if (strcmp(interface, wl_compositor_interface.name) == 0 && version >= 3) {
        session.compositor = wayland_bind<wl_compositor>(registry, name, wl_compositor_interface,
                                                         version, compositor_version);
    } else if (strcmp(interface, xdg_wm_base_interface.name) == 0) {
        session.shell = wayland_bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, version,
                                                  shell_version);
        xdg_wm_base_add_listener(session.shell, &shell_listener, &session);
    } else if (strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0 &&
               !session.layer_shell) {
        session.layer_shell = wayland_bind<zwlr_layer_shell_v1>(
            registry, name, zwlr_layer_shell_v1_interface, version, layer_shell_version);
    } else if (strcmp(interface, wl_output_interface.name) == 0 && version >= 2) {
        session.outputs.push_back({wayland_bind<wl_output>(registry, name, wl_output_interface,
                                                           version, output_version),
                                   name, false, false, 1, 0, 0, 0});
        wl_output_add_listener(session.outputs.back().output, &output_listener,
                               &session.outputs.back());
    } else if (strcmp(interface, wl_seat_interface.name) == 0 && !session.seat.seat) {
        session.seat.seat =
            wayland_bind<wl_seat>(registry, name, wl_seat_interface, version, seat_version);
    }
}
// An output unplugged or disabled: the compositor moves the window
// elsewhere and configures it anew; a layer surface on it goes with it.
void on_global_remove(void* data, wl_registry*, uint32_t name) {
    auto& session = *static_cast<WaylandSession*>(data);
    for (WaylandOutput& output : session.outputs) {
        if (output.name != name || output.gone) continue;
        output.gone = true;
        if (output.described && session.output_watch.removed)
            session.output_watch.removed(output);
    }
}
const wl_registry_listener registry_listener = {on_global, on_global_remove};

}  // namespace

bool wayland_connect(WaylandSession& session) {
    wl_log_set_handler_client(quiet);
    session.display = wl_display_connect(nullptr);
    if (!session.display) return false;
    session.registry = wl_display_get_registry(session.display);
    wl_registry_add_listener(session.registry, &registry_listener, &session);
    if (!wayland_round_trip(session, wayland_answer_seconds))
        start_up_failure("the Wayland compositor did not answer within 5 s");
    if (!session.shell || !session.compositor) {
        wayland_disconnect(session);
        return false;
    }
    return true;
}

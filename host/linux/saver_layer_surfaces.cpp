// The Wayland half of the savers' way in (saver_surface.h): the layer's
// surfaces on the desktop's layers, seen from the saver's loop.
#include <algorithm>

#include "host/linux/monotonic_clock.h"
#include "host/linux/platform_choice.h"
#include "host/linux/saver_surface.h"
#include "host/linux/wayland_layer_surfaces.h"
#include "host/linux/wayland_platform.h"
#include "host/linux/wayland_session.h"

namespace {

// The overlay reads the seat through its own devices (wayland_saver_input.h),
// not through the programs' key poll and cursor.
constexpr InputSubscription no_program_input = {false, false};

// A signal handled during a wait is seen by the saver when the wait ends:
// this long after at most, whatever the compositor sends.
constexpr double longest_wait_seconds = 0.1;

bool has_surface_ready(const WaylandLayerOutput& output) {
    return output.surface && wayland_layer_surface_ready(*output.surface);
}

bool any_ready() {
    const std::list<WaylandLayerOutput>& outputs = wayland_layer_surfaces().outputs;
    return std::any_of(outputs.begin(), outputs.end(), has_surface_ready);
}

}  // namespace

void saver_surfaces_on_wayland_layer(SaverLayer layer) {
    choose_linux_platform(wayland_platform, no_program_input);
    wayland_start_layer_surfaces(wayland_layer_surfaces(), layer == SaverLayer::overlay
                                                               ? WaylandLayer::overlay
                                                               : WaylandLayer::background);
}

void saver_wait_for_wayland_frames(double not_before_seconds) {
    const WaylandLayerSurfaces& surfaces = wayland_layer_surfaces();
    // Never past not_before when it is near: a surface ready by then must
    // not wait on for the compositor's next word.
    const double until_then = not_before_seconds - monotonic_seconds();
    wayland_dispatch_until(
        [&] {
            return surfaces.input.ended ||
                   (monotonic_seconds() >= not_before_seconds && any_ready());
        },
        until_then > 0 ? std::min(until_then, longest_wait_seconds) : longest_wait_seconds);
}

std::vector<WaylandLayerSurface*> saver_wayland_surfaces_ready() {
    std::vector<WaylandLayerSurface*> ready;
    for (const WaylandLayerOutput& output : wayland_layer_surfaces().outputs)
        if (has_surface_ready(output)) ready.push_back(output.surface);
    return ready;
}

RECT saver_begin_wayland_frame(WaylandLayerSurface& surface) {
    wayland_begin_layer_frame(wayland_layer_surfaces(), surface);
    return {0, 0, surface.pixel_width, surface.pixel_height};
}

void saver_present_wayland_frame(WaylandLayerSurface& surface) {
    wayland_present_layer_frame(wayland_layer_surfaces(), surface);
}

unsigned saver_wayland_surface_number(const WaylandLayerSurface& surface) {
    return surface.number;
}

bool saver_wayland_input_ended() { return wayland_layer_surfaces().input.ended; }

#include "wayland_fractional_scale.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "wayland_requests.h"

namespace {

constexpr uint32_t manager_version = 1;
constexpr uint32_t viewporter_version = 1;

wp_fractional_scale_manager_v1* manager = nullptr;
wp_viewporter* viewporter = nullptr;

void on_preferred_scale(void* data, wp_fractional_scale_v1*, uint32_t scale) {
    static_cast<WaylandFractionalScale*>(data)->preferred_120ths = scale;
}
const wp_fractional_scale_v1_listener scale_listener = {on_preferred_scale};

// Surface coordinates times the scale, rounded half away from zero, as the
// protocol asks.
int32_t scaled(int32_t size, uint32_t scale_120ths) {
    return static_cast<int32_t>((static_cast<int64_t>(size) * scale_120ths + 60) / 120);
}

// The surface's size is the output's mode size over the scale, rounded
// either way: it covers the output.
bool covers(int32_t size, int32_t mode_size, uint32_t scale_120ths) {
    return mode_size > 0 &&
           std::abs(static_cast<int64_t>(size) * scale_120ths - static_cast<int64_t>(mode_size) * 120) <
               static_cast<int64_t>(scale_120ths);
}

}  // namespace

bool wayland_take_fractional_scale_global(wl_registry* registry, uint32_t name,
                                          const char* interface, uint32_t version) {
    if (std::strcmp(interface, wp_fractional_scale_manager_v1_interface.name) == 0) {
        if (!manager)
            manager = wayland_bind<wp_fractional_scale_manager_v1>(
                registry, name, wp_fractional_scale_manager_v1_interface, version, manager_version);
        return true;
    }
    if (std::strcmp(interface, wp_viewporter_interface.name) == 0) {
        if (!viewporter)
            viewporter = wayland_bind<wp_viewporter>(registry, name, wp_viewporter_interface,
                                                     version, viewporter_version);
        return true;
    }
    return false;
}

void wayland_follow_fractional_scale(WaylandFractionalScale& fractional, wl_surface* surface) {
    fractional = {};
    if (!manager || !viewporter) return;
    fractional.scale = wp_fractional_scale_manager_v1_get_fractional_scale(manager, surface);
    wp_fractional_scale_v1_add_listener(fractional.scale, &scale_listener, &fractional);
    fractional.viewport = wp_viewporter_get_viewport(viewporter, surface);
}

void wayland_release_fractional_scale(WaylandFractionalScale& fractional) {
    if (fractional.viewport) wp_viewport_destroy(fractional.viewport);
    if (fractional.scale) wp_fractional_scale_v1_destroy(fractional.scale);
    fractional = {};
}

WaylandBufferSize wayland_buffer_size(WaylandFractionalScale& fractional, int32_t width,
                                      int32_t height, int32_t integer_scale,
                                      const WaylandOutput* covered) {
    const uint32_t scale = fractional.preferred_120ths;
    if (!fractional.viewport || scale == 0)
        return {width * integer_scale, height * integer_scale, integer_scale};
    const WaylandBufferSize buffer =
        fractional_pixel_size(width, height, scale, covered ? covered->mode_width : 0,
                              covered ? covered->mode_height : 0);
    if (width != fractional.shown_width || height != fractional.shown_height) {
        wp_viewport_set_destination(fractional.viewport, width, height);
        fractional.shown_width = width;
        fractional.shown_height = height;
    }
    return buffer;
}

WaylandBufferSize fractional_pixel_size(int32_t width, int32_t height, uint32_t scale_120ths,
                                        int32_t mode_width, int32_t mode_height) {
    if (covers(width, mode_width, scale_120ths) && covers(height, mode_height, scale_120ths))
        return {mode_width, mode_height, 1};
    return {scaled(width, scale_120ths), scaled(height, scale_120ths), 1};
}

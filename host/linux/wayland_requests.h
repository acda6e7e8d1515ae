#pragma once

// Requests that the program's window, the savers' layer surfaces and the
// seat's devices make the same way.
#include <stdint.h>
#include <wayland-client.h>

#include <algorithm>

// Binds a global at the version this layer is written for, or at the one
// offered when the compositor's is older.
template <typename Proxy>
Proxy* wayland_bind(wl_registry* registry, uint32_t name, const wl_interface& interface,
                    uint32_t offered, uint32_t wanted) {
    return static_cast<Proxy*>(
        wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

// A device of the seat let go of (a keyboard, a pointer, a touch device):
// released where the compositor knows the request (from version 3), else
// only forgotten on this side.
template <typename Device>
void wayland_release_device(Device* device, uint32_t release_since, void (*release)(Device*),
                            void (*forget)(Device*)) {
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(device)) >= release_since)
        release(device);
    else
        forget(device);
}

// The texts write an alpha below 1; nothing behind the surface may show
// through it, whatever format its buffers have.
inline void wayland_make_opaque(wl_compositor* compositor, wl_surface* surface) {
    wl_region* everywhere = wl_compositor_create_region(compositor);
    wl_region_add(everywhere, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_set_opaque_region(surface, everywhere);
    wl_region_destroy(everywhere);
}

#pragma once

// Requests that the program's window and the savers' layer surfaces make the
// same way.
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

// The texts write an alpha below 1; nothing behind the surface may show
// through it, whatever format its buffers have.
inline void wayland_make_opaque(wl_compositor* compositor, wl_surface* surface) {
    wl_region* everywhere = wl_compositor_create_region(compositor);
    wl_region_add(everywhere, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_set_opaque_region(surface, everywhere);
    wl_region_destroy(everywhere);
}

#include "wayland_unplug_watch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <wayland-client.h>

#include <functional>
#include <system_error>
#include <thread>

struct WaylandUnplugWatch {
    wl_display* display;
    wl_registry* registry;
    void (*removed)(uint32_t name);
    int stop;  // an eventfd: readable once the watch is to end
    std::thread thread;
};

namespace {

void on_global(void*, wl_registry*, uint32_t, const char*, uint32_t) {}
void on_global_remove(void* data, wl_registry*, uint32_t name) {
    static_cast<WaylandUnplugWatch*>(data)->removed(name);
}
const wl_registry_listener registry_listener = {on_global, on_global_remove};

// Reads and handles the compositor's events until told to stop or the
// connection fails (the compositor gone: the saver's own connection tells
// it).
void hear(WaylandUnplugWatch& watch) {
    for (;;) {
        while (wl_display_prepare_read(watch.display) != 0)
            if (wl_display_dispatch_pending(watch.display) < 0) return;
        wl_display_flush(watch.display);
        pollfd ready[2] = {{wl_display_get_fd(watch.display), POLLIN, 0}, {watch.stop, POLLIN, 0}};
        if (poll(ready, 2, -1) < 0 || ready[1].revents) {
            wl_display_cancel_read(watch.display);
            return;
        }
        if (wl_display_read_events(watch.display) < 0) return;
        if (wl_display_dispatch_pending(watch.display) < 0) return;
    }
}

}  // namespace

WaylandUnplugWatch* start_wayland_unplug_watch(void (*removed)(uint32_t name)) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return nullptr;
    auto* watch = new WaylandUnplugWatch{display, nullptr, removed, eventfd(0, EFD_CLOEXEC), {}};
    watch->registry = wl_display_get_registry(display);
    wl_registry_add_listener(watch->registry, &registry_listener, watch);
    // The globals there now, so that only later removals are heard.
    if (watch->stop < 0 || wl_display_roundtrip(display) < 0) {
        stop_wayland_unplug_watch(watch);
        return nullptr;
    }
    try {
        watch->thread = std::thread(hear, std::ref(*watch));
    } catch (const std::system_error&) {
        stop_wayland_unplug_watch(watch);
        return nullptr;
    }
    return watch;
}

void stop_wayland_unplug_watch(WaylandUnplugWatch* watch) {
    if (!watch) return;
    if (watch->thread.joinable()) {
        const uint64_t one = 1;
        if (write(watch->stop, &one, sizeof one) == sizeof one) watch->thread.join();
        else watch->thread.detach();
    }
    if (watch->stop >= 0) close(watch->stop);
    wl_registry_destroy(watch->registry);
    wl_display_disconnect(watch->display);
    delete watch;
}

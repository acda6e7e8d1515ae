/*
 * Follows one wl_pointer through its listener, with the WaylandPointer as the listener's data, so
 * every event updates that struct in place. Entering a surface records the serial that cursor
 * requests need, hides the cursor again when asked to, and restarts the movement count. Motion, a
 * pressed button or a scroll set used, which stays set over a release of the device.
 * wayland_hide_cursor records the wish and applies it at once if the pointer is already over a
 * surface.
 */
#include "host/linux/wayland_pointer.h"

#include "host/linux/wayland_requests.h"

namespace {

WaylandPointer& pointer_of(void* data) { return *static_cast<WaylandPointer*>(data); }

// Null as the cursor's surface hides it.
void apply(WaylandPointer& pointer) {
    // Only while over a surface, since set_cursor needs the serial of the latest enter; showing
    // the cursor again sends no request at all.
    if (pointer.over_window && pointer.cursor_hidden)
        wl_pointer_set_cursor(pointer.pointer, pointer.enter_serial, nullptr, 0, 0);
}

void start_movement_at(WaylandPointer& pointer, wl_fixed_t x, wl_fixed_t y) {
    pointer.start_seen = true;
    pointer.start_x = wl_fixed_to_double(x);
    pointer.start_y = wl_fixed_to_double(y);
}

void on_enter(void* data, wl_pointer*, uint32_t serial, wl_surface*, wl_fixed_t x, wl_fixed_t y) {
    WaylandPointer& pointer = pointer_of(data);
    pointer.enter_serial = serial;
    pointer.over_window = true;
    apply(pointer);
    start_movement_at(pointer, x, y);
}
void on_leave(void* data, wl_pointer*, uint32_t, wl_surface*) {
    WaylandPointer& pointer = pointer_of(data);
    pointer.over_window = false;
    pointer.start_seen = false;
}
void on_motion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    WaylandPointer& pointer = pointer_of(data);
    // Without a start, as after a leave or a release, this first position becomes the start and
    // counts as no movement.
    if (!pointer.start_seen) {
        start_movement_at(pointer, x, y);
        return;
    }
    const double dx = wl_fixed_to_double(x) - pointer.start_x;
    const double dy = wl_fixed_to_double(y) - pointer.start_y;
    // Squared distances spare a square root: with a slack of 10, a move of dx 6, dy 8 gives 100,
    // not above 100, so nothing; dx 8, dy 8 gives 128 and counts.
    if (dx * dx + dy * dy > pointer_slack * pointer_slack) pointer.used = true;
}
void on_button(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t state) {
    // Only a press counts; a release alone leaves used as it is.
    if (state == WL_POINTER_BUTTON_STATE_PRESSED) pointer_of(data).used = true;
}
// Any axis and any amount counts as a scroll.
void on_axis(void* data, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {
    pointer_of(data).used = true;
}

const wl_pointer_listener pointer_listener = {on_enter, on_leave, on_motion, on_button, on_axis};

}  // namespace

void wayland_watch_pointer(WaylandPointer& pointer, wl_pointer* proxy) {
    pointer.pointer = proxy;
    // The struct is the listener's data, so it must stay at this address for as long as the proxy
    // lives.
    wl_pointer_add_listener(proxy, &pointer_listener, &pointer);
}

void wayland_release_pointer(WaylandPointer& pointer) {
    wayland_release_device(pointer.pointer, WL_POINTER_RELEASE_SINCE_VERSION, wl_pointer_release,
                           wl_pointer_destroy);
    // Cleared so that apply sends nothing through a freed proxy and the next pointer starts its
    // count afresh; used is deliberately left as it was.
    pointer.pointer = nullptr;
    pointer.over_window = false;
    pointer.start_seen = false;
}

void wayland_hide_cursor(WaylandPointer& pointer, wl_display* display, bool hidden) {
    pointer.cursor_hidden = hidden;
    apply(pointer);
    // Flushed because this can be called outside any dispatch, and the request would otherwise
    // wait in the buffer.
    wl_display_flush(display);
}

/*
 * Lets a seat's pointer hide the cursor over the window. Enter and leave keep the serial and
 * whether the pointer is over the surface. apply sends a null cursor only when the pointer is over
 * the window and hiding was asked for, so a hide asked for while the pointer is elsewhere takes
 * effect at the next enter.
 */
#include "host/linux/wayland_cursor.h"

namespace {

// Null as the cursor's surface hides it.
void apply(WaylandPointer& pointer) {
    if (pointer.over_window && pointer.cursor_hidden)
        wl_pointer_set_cursor(pointer.pointer, pointer.enter_serial, nullptr, 0, 0);
}

void on_enter(void* data, wl_pointer*, uint32_t serial, wl_surface*, wl_fixed_t, wl_fixed_t) {
    auto& pointer = *static_cast<WaylandPointer*>(data);
    // set_cursor must carry the serial of the enter it answers, so each enter replaces the one
    // kept.
    pointer.enter_serial = serial;
    pointer.over_window = true;
    apply(pointer);
}
void on_leave(void* data, wl_pointer*, uint32_t, wl_surface*) {
    static_cast<WaylandPointer*>(data)->over_window = false;
}
void on_motion(void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {}
void on_button(void*, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void on_axis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}

const wl_pointer_listener pointer_listener = {on_enter, on_leave, on_motion, on_button, on_axis};

}  // namespace

void wayland_watch_pointer(WaylandPointer& pointer, wl_pointer* proxy) {
    pointer.pointer = proxy;
    wl_pointer_add_listener(proxy, &pointer_listener, &pointer);
}

void wayland_release_pointer(WaylandPointer& pointer) {
    // Release, from its version on, tells the compositor as well; an older pointer is only
    // destroyed on the client's side.
    if (wl_pointer_get_version(pointer.pointer) >= WL_POINTER_RELEASE_SINCE_VERSION)
        wl_pointer_release(pointer.pointer);
    else
        wl_pointer_destroy(pointer.pointer);
    pointer.pointer = nullptr;
    pointer.over_window = false;
}

void wayland_hide_cursor(WaylandPointer& pointer, wl_display* display, bool hidden) {
    pointer.cursor_hidden = hidden;
    apply(pointer);
    // Sent now rather than with the next dispatch.
    wl_display_flush(display);
}

#include "host/linux/wayland_cursor.h"

namespace {

// Null as the cursor's surface hides it.
void apply(WaylandSession& session) {
    if (session.pointer_over_window && session.cursor_hidden)
        wl_pointer_set_cursor(session.pointer, session.pointer_enter_serial, nullptr, 0, 0);
}

void on_enter(void* data, wl_pointer*, uint32_t serial, wl_surface*, wl_fixed_t, wl_fixed_t) {
    auto& session = *static_cast<WaylandSession*>(data);
    session.pointer_enter_serial = serial;
    session.pointer_over_window = true;
    apply(session);
}
void on_leave(void* data, wl_pointer*, uint32_t, wl_surface*) {
    static_cast<WaylandSession*>(data)->pointer_over_window = false;
}
void on_motion(void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {}
void on_button(void*, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void on_axis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}

const wl_pointer_listener pointer_listener = {on_enter, on_leave, on_motion, on_button, on_axis};

}  // namespace

void wayland_watch_pointer(WaylandSession& session) {
    wl_pointer_add_listener(session.pointer, &pointer_listener, &session);
}

void wayland_hide_cursor(WaylandSession& session, bool hidden) {
    session.cursor_hidden = hidden;
    apply(session);
    wl_display_flush(session.display);
}

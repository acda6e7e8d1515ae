#pragma once

// Over Wayland a client sets the cursor only while the pointer is over one
// of its surfaces, and only for that surface. Hidden, the cursor is taken
// away each time the pointer enters the window; the window covers the
// screen, so that is the whole screen. Shown again, it stays as it is: the
// layer has no cursor image of its own to set, and the host never asks.
#include <stdint.h>
#include <wayland-client.h>

struct WaylandPointer {
    wl_pointer* pointer;  // null while the seat has none
    uint32_t enter_serial;
    bool over_window;
    bool cursor_hidden;
};

void wayland_watch_pointer(WaylandPointer& pointer, wl_pointer* proxy);
// The seat has lost its pointer; a new one is hidden again as it enters.
void wayland_release_pointer(WaylandPointer& pointer);
void wayland_hide_cursor(WaylandPointer& pointer, wl_display* display, bool hidden);

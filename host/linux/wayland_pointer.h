#pragma once

// The seat's pointer over Wayland. A client sets the cursor only while the
// pointer is over one of its surfaces, and only for that surface. Hidden,
// the cursor is taken away each time the pointer enters a surface of the
// process; a program's window and the overlay's surfaces cover their
// outputs, so that is the whole of them. Shown again, it stays as it is: the
// layer has no cursor image of its own to set, and the host never asks.
//
// What the pointer tells of the user is kept too, for the overlay: a button
// pressed, a scroll, or a movement of more than pointer_slack logical pixels
// from the first position seen on the surface it is over (entering a surface
// is no movement and starts the count again there).
#include <stdint.h>
#include <wayland-client.h>

// The largest pointer movement, in logical pixels, that shows nothing.
constexpr double pointer_slack = 10.0;

struct WaylandPointer {
    wl_pointer* pointer;  // null while the seat has none
    uint32_t enter_serial;
    bool over_window;
    bool cursor_hidden;
    bool start_seen;          // a position to count the movement from
    double start_x, start_y;  // surface coordinates
    // Kept over a pointer's release: the user was back all the same.
    bool used;  // a button, a scroll, or a movement past the slack
};

void wayland_watch_pointer(WaylandPointer& pointer, wl_pointer* proxy);
// The seat has lost its pointer; a new one is hidden again as it enters.
void wayland_release_pointer(WaylandPointer& pointer);
void wayland_hide_cursor(WaylandPointer& pointer, wl_display* display, bool hidden);

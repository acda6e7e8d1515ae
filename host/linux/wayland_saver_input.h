#pragma once

// The user's input while a saver covers the screen over Wayland: whatever
// shows the user is back ends it. A key press (a release alone is nothing),
// a pointer button pressed, a scroll, a touch, or a pointer movement of more
// than 10 logical pixels from the first position seen on the surface it is
// over: entering a surface is no movement and starts the count again there.
// The cursor is hidden over the saver's surfaces. The saver reads its own
// devices of the seat, apart from the programs' key poll and cursor.
#include <wayland-client.h>

struct WaylandSaverInput {
    wl_keyboard* keyboard;  // null while the seat has none
    wl_pointer* pointer;
    wl_touch* touch;
    bool start_seen;                  // a position to count the movement from
    double start_x, start_y;          // surface coordinates
    bool ended;                       // the user is back
};

// Follows the seat's devices, those it has now and those it gains later.
void wayland_watch_saver_input(WaylandSaverInput& input, wl_seat* seat);

// The largest pointer movement, in logical pixels, that ends nothing.
constexpr double saver_pointer_slack = 10.0;

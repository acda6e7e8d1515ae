#pragma once

// The seat's devices a front subscribed to (user_input.h): the keyboard, for
// the key poll, and the pointer, for the cursor; for the overlay, every
// device, each a sign that the user is back. Nothing is asked of the seat for
// input no one reads. Devices come and go while the process runs (a keyboard
// unplugged and plugged back, a Bluetooth keyboard reconnecting, a switch
// between machines): one that goes is released, and one that comes is taken
// up with its own keymap, for the programs and the savers alike.
#include <wayland-client.h>

#include "host/linux/user_input.h"
#include "host/linux/wayland_keyboard.h"
#include "host/linux/wayland_pointer.h"

struct WaylandSeat {
    wl_seat* seat;  // null when the compositor offers none
    InputSubscription wanted;
    WaylandKeyboard keyboard;
    WaylandPointer pointer;
    wl_touch* touch;  // followed for the user's return only
    bool touched;     // a first contact came, on any touch device
};

void wayland_watch_seat(WaylandSeat& seat, InputSubscription wanted);

// Whether the user is back, as far as the events handled so far tell: a key
// pressed (a release alone is nothing), a pointer button pressed, a scroll,
// a touch, or a pointer movement past the slack (wayland_pointer.h). Counts
// only with user_return subscribed.
bool wayland_user_returned(const WaylandSeat& seat);

#pragma once

// The seat's devices a front subscribed to: the keyboard, for the key poll,
// and the pointer, for the cursor. Nothing is asked of the seat for input no
// one reads. A device the seat gains later is taken up when it comes.
#include <wayland-client.h>

#include "host/linux/user_input.h"
#include "host/linux/wayland_cursor.h"
#include "host/linux/wayland_keyboard.h"

struct WaylandSeat {
    wl_seat* seat;  // null when the compositor offers none
    InputSubscription wanted;
    WaylandKeyboard keyboard;
    WaylandPointer pointer;
};

void wayland_watch_seat(WaylandSeat& seat, InputSubscription wanted);

#pragma once

// What the layer reads from the user.

// A key as the key poll sees it: down now, and pressed since the last poll.
struct KeyState {
    bool down;
    bool pressed;
};

// The input a front reads, and so the input the layer subscribes to when it
// connects: nothing else is asked of the system. The programs poll keys and
// hide the cursor, which over Wayland means following the pointer; a hack
// for the X screen-saver daemon reads none, as the daemon watches the user.
// The overlay over Wayland reads every device of the seat for the first sign
// that the user is back (wayland_seat.h), with the cursor hidden.
struct InputSubscription {
    bool keys;
    bool pointer;
    bool user_return;
};

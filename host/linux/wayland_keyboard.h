#pragma once

#include <stdint.h>

#include "host/linux/linux_platform.h"
#include "host/linux/wayland_session.h"

// Follows the seat's devices: its keyboard, through the user's keymap, and
// its pointer, for the cursor.
void wayland_watch_seat(WaylandSession& session);

// The key with this keysym: down now, and pressed since the last poll, as
// far as the events received so far tell. Never blocks.
KeyState wayland_key_state(WaylandSession& session, uint32_t keysym);

#pragma once

#include <stdint.h>

#include "host/linux/linux_platform.h"
#include "host/linux/x11_session.h"

// Starts listening for key presses anywhere on the display, so that a press
// shorter than a frame is still reported by the next key poll.
void x11_watch_key_presses(X11Session& session);

// The key with this keysym: down now, and pressed since the last poll. Never
// blocks.
KeyState x11_key_state(X11Session& session, uint32_t keysym);

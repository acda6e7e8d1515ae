#pragma once

#include "host/linux/wayland_session.h"

// Over Wayland a client sets the cursor only while the pointer is over one
// of its surfaces, and only for that surface. Hidden, the cursor is taken
// away each time the pointer enters the window; the window covers the
// screen, so that is the whole screen. Shown again, it stays as it is: the
// layer has no cursor image of its own to set, and the host never asks.
void wayland_watch_pointer(WaylandSession& session);
void wayland_hide_cursor(WaylandSession& session, bool hidden);

#pragma once

#include "host/linux/wayland_session.h"

// Connects to the compositor of WAYLAND_DISPLAY, or the default one, and
// binds the globals the layer uses: the compositor, xdg-shell, the layer
// shell where there is one, the outputs and the first seat, whose devices are
// left to whoever subscribes to them. Outputs added and removed later are
// followed here and told to the session's output watch.
// False, with nothing kept, when there is none or it offers no xdg-shell; a
// compositor that takes the connection and does not answer is a start-up
// failure.
// What the bound globals say about themselves comes with the next round
// trip.
bool wayland_connect(WaylandSession& session);

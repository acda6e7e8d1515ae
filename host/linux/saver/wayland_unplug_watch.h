#pragma once

// Outputs unplugged, heard while the saver's own thread is busy drawing: a
// second connection to the compositor, read on a thread of its own, that
// binds nothing and hears only the registry's globals come and go. A frame
// drawn in software on a loaded machine can take a fifth of a second, and
// the saver's connection is not read meanwhile; this one is, so that the
// overlay can ask for the keyboard back while the frame is still being
// drawn.
#include <stdint.h>

struct WaylandUnplugWatch;

// Connects to the compositor WAYLAND_DISPLAY names and starts the thread,
// which calls removed(name) with the name of every global the compositor
// removes (an output's among them), on that thread. Null when the compositor
// takes no second connection or no thread can start: the saver then hears
// of it on its own connection only.
WaylandUnplugWatch* start_wayland_unplug_watch(void (*removed)(uint32_t name));

// Ends the thread (after its callback, if one runs) and the connection.
void stop_wayland_unplug_watch(WaylandUnplugWatch* watch);

#pragma once

#include "host/linux/win32_api.h"
#include "host/linux/wayland_session.h"

// The session's one window as CreateWindowExA makes one: an xdg-shell
// toplevel, full screen on the first output when maximised, opaque, with
// the compositor's first configure received, so that its size in pixels is
// known before anything is drawn. A popup gets no decorations anyway: a
// toplevel draws its own, and this one draws none.
WaylandWindow& wayland_create_window(WaylandSession& session, DWORD style, int width, int height);

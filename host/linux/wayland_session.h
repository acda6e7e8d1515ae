#pragma once

// The process's one connection to a Wayland compositor and every piece of
// state the layer keeps with it: the globals it uses, the keyboard, the
// pointer and the one window.
#include <wayland-client.h>
#include <wayland-egl.h>
#include <xkbcommon/xkbcommon.h>

#include <deque>
#include <set>

#include "host/linux/egl_context.h"
#include "xdg-shell-client-protocol.h"

struct WaylandOutput {
    wl_output* output;
    int32_t scale;
    int32_t mode_width, mode_height;  // pixels
    int32_t refresh_millihertz;
};

struct WaylandWindow {
    wl_surface* surface;
    xdg_surface* shell_surface;
    xdg_toplevel* toplevel;
    bool configured;
    bool close_requested;
    int32_t configured_width, configured_height;  // surface coordinates; 0 is "choose"
    int32_t pixel_width, pixel_height;
    wl_egl_window* egl_window;
    EglDeviceContext device_context;
};

struct WaylandSession {
    wl_display* display;
    wl_registry* registry;
    wl_compositor* compositor;
    xdg_wm_base* shell;
    wl_seat* seat;
    std::deque<WaylandOutput> outputs;  // listeners hold their addresses

    wl_keyboard* keyboard;
    xkb_context* xkb;
    xkb_keymap* keymap;
    xkb_state* keyboard_state;
    std::set<uint32_t> keys_down;           // key codes, as xkbcommon numbers them
    std::set<uint32_t> pressed_since_poll;  // keysyms

    wl_pointer* pointer;
    uint32_t pointer_enter_serial;
    bool pointer_over_window;
    bool cursor_hidden;

    WaylandWindow window;
};

WaylandSession& wayland_session();

// Connects to the compositor of WAYLAND_DISPLAY, or the default one, and
// learns its globals. False when there is none, or it offers no xdg-shell.
bool wayland_connect();

// Reads and handles whatever the compositor has sent, without blocking. A
// lost connection ends the process with a message and exit code 1.
void wayland_dispatch_pending();

// Handles the compositor's events until done() holds, for up to the given
// seconds; false if it did not come to hold in time.
bool wayland_dispatch_until(bool (*done)(const WaylandSession&), double seconds);

// Ends the process with a message and exit code 1, telling a lost
// connection from other failures.
[[noreturn]] void wayland_fail(const char* what_went_wrong);

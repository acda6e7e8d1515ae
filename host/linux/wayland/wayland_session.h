#pragma once

// The process's one connection to a Wayland compositor and the state the
// layer keeps with it: the globals it uses, each bound once through the one
// registry (wayland_globals.h), and the seat's devices. Windows and the
// savers' layer surfaces keep their own state (wayland_window.h,
// wayland_layer_surface.h). Events are read here and handed to the listeners
// each piece attached to its own objects.
#include <poll.h>
#include <wayland-client.h>

#include <deque>
#include <functional>

#include "wayland_seat.h"
#include "xdg-shell-client-protocol.h"

struct zwlr_layer_shell_v1;

struct WaylandOutput {
    wl_output* output;
    uint32_t name;  // the global's
    bool described;  // its first done came: its mode and scale are known
    bool gone;      // removed by the compositor; kept, as listeners hold its address
    int32_t scale;
    int32_t mode_width, mode_height;  // pixels
    int32_t refresh_millihertz;
};

// Who follows the outputs as they come and go: the savers' layer surfaces,
// one on each. Told once per output when it is first described (also of the
// outputs described before the watch was set, see wayland_follow_outputs)
// and once when it is removed.
struct WaylandOutputWatch {
    void (*described)(WaylandOutput& output);
    void (*removed)(WaylandOutput& output);
};

struct WaylandSession {
    wl_display* display;  // null until connected
    wl_registry* registry;
    wl_compositor* compositor;
    xdg_wm_base* shell;
    zwlr_layer_shell_v1* layer_shell;  // null when the compositor offers none
    std::deque<WaylandOutput> outputs;  // listeners hold their addresses
    WaylandOutputWatch output_watch;
    WaylandSeat seat;
    // Once a frame is on the screen, start-up is over: a failure then is no
    // longer one that another system could be tried for.
    bool frame_shown;
    bool connection_closed;  // a write found the socket closed
};

WaylandSession& wayland_session();

// How long a compositor that took the connection may take to answer before
// the first frame: a frozen one must not hold start-up forever.
constexpr double wayland_answer_seconds = 5.0;

// Sends what is queued and handles everything the compositor has answered,
// waiting up to the given seconds for the answer. False when the connection
// fails or the compositor does not answer in time.
bool wayland_round_trip(WaylandSession& session, double seconds);

// Sets the watch and tells it of every output already described and still
// there.
void wayland_follow_outputs(WaylandSession& session, WaylandOutputWatch watch);

// Closes the connection and forgets everything learnt through it.
void wayland_disconnect(WaylandSession& session);

// Reads and handles whatever the compositor has sent, without blocking. A
// lost connection ends the process with a message and exit code 1.
void wayland_dispatch_pending();

// Handles the compositor's events until done() holds, for up to the given
// seconds; false if it did not come to hold in time. Given another
// descriptor (poll's; a negative one is none), it ends as soon as that one
// is ready for its events too, so that the caller hears another source,
// such as a bus, when it speaks: false then unless done() holds.
bool wayland_dispatch_until(const std::function<bool()>& done, double seconds,
                            pollfd other = {-1, 0, 0});

// Ends the process with one line and exit code 1, telling a connection the
// compositor closed (it went away, at a logout or a crash, or ended the
// connection over a protocol error) from other failures. Before the first
// frame it is a start-up failure (start_up_failure.h), which may start over
// on another system.
[[noreturn]] void wayland_fail(const char* what_went_wrong);

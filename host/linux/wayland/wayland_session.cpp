#include "wayland_session.h"

#include <errno.h>
#include <poll.h>

#include "failure_exit.h"
#include "monotonic_clock.h"
#include "start_up_failure.h"

namespace {

// Reads what has arrived, waiting up to the given milliseconds for it or
// for the other descriptor to be ready, and handles it. True when the other
// descriptor is ready.
bool dispatch(int milliseconds, pollfd other) {
    wl_display* display = wayland_session().display;
    while (wl_display_prepare_read(display) != 0)
        if (wl_display_dispatch_pending(display) < 0) wayland_fail("cannot handle events");
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
        // A closed socket is no error of the library's own: noted here.
        if (errno == EPIPE) wayland_session().connection_closed = true;
        wl_display_cancel_read(display);
        wayland_fail("cannot send requests");
    }
    // A negative descriptor is left out of the poll.
    pollfd ready[2] = {{wl_display_get_fd(display), POLLIN, 0}, {other.fd, other.events, 0}};
    if (poll(ready, 2, milliseconds) > 0 && ready[0].revents) {
        if (wl_display_read_events(display) < 0) wayland_fail("cannot read events");
    } else {
        wl_display_cancel_read(display);
    }
    if (wl_display_dispatch_pending(display) < 0) wayland_fail("cannot handle events");
    return ready[1].revents != 0;
}

}  // namespace

WaylandSession& wayland_session() {
    static WaylandSession session = {};
    return session;
}

bool wayland_round_trip(WaylandSession& session, double seconds) {
    // The compositor answers a sync request after everything sent before it.
    bool answered = false;
    static const wl_callback_listener answer = {
        [](void* data, wl_callback* callback, uint32_t) {
            *static_cast<bool*>(data) = true;
            wl_callback_destroy(callback);
        }};
    wl_callback_add_listener(wl_display_sync(session.display), &answer, &answered);
    return wayland_dispatch_until([&answered] { return answered; }, seconds) &&
           wl_display_get_error(session.display) == 0;
}

void wayland_follow_outputs(WaylandSession& session, WaylandOutputWatch watch) {
    session.output_watch = watch;
    for (WaylandOutput& output : session.outputs)
        if (output.described && !output.gone) watch.described(output);
}

void wayland_disconnect(WaylandSession& session) {
    wl_display_disconnect(session.display);
    session = {};
}

void wayland_dispatch_pending() { dispatch(0, {-1, 0, 0}); }

bool wayland_dispatch_until(const std::function<bool()>& done, double seconds, pollfd other) {
    const double give_up = monotonic_seconds() + seconds;
    while (!done()) {
        const double left = give_up - monotonic_seconds();
        if (left <= 0) return false;
        if (dispatch(static_cast<int>(left * 1000) + 1, other)) return done();
    }
    return true;
}

namespace {

// Whether the compositor has closed the connection: the library saw it, a
// write found the socket closed, or the socket says so now (a swap may fail
// on it before any of the others has).
bool connection_closed(const WaylandSession& session) {
    if (wl_display_get_error(session.display) != 0 || session.connection_closed) return true;
    pollfd socket = {wl_display_get_fd(session.display), POLLIN, 0};
    return poll(&socket, 1, 0) > 0 && (socket.revents & (POLLHUP | POLLERR));
}

}  // namespace

void wayland_fail(const char* what_went_wrong) {
    const WaylandSession& session = wayland_session();
    const char* message = connection_closed(session)
                              ? "the Wayland compositor closed the connection"
                              : what_went_wrong;
    if (!session.frame_shown) start_up_failure(message);
    exit_with_failure(message);
}

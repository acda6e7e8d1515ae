#include "host/linux/x11_session.h"

#include "host/linux/failure_exit.h"
#include "host/linux/x11_keyboard.h"

namespace {

X11Session open_session() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) exit_with_failure("cannot open X display");
    X11Session session{display, -1, {}};
    x11_watch_key_presses(session);
    return session;
}

}  // namespace

X11Session& x11_session() {
    static X11Session session = open_session();
    return session;
}

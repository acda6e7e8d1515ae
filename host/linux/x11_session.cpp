/*
 * Keeps the process's session in a function static and opens its display from DISPLAY. It then
 * empties the event queue without blocking, giving every event to each listener in turn.
 */
#include "host/linux/x11_session.h"

X11Session& x11_session() {
    static X11Session session = {};
    return session;
}

bool x11_open_display(X11Session& session) {
    session.display = XOpenDisplay(nullptr);
    return session.display != nullptr;
}

void x11_dispatch_pending(X11Session& session) {
    while (XPending(session.display) > 0) {
        XEvent event;
        XNextEvent(session.display, &event);
        for (const auto& listener : session.listeners) listener(event);
    }
}

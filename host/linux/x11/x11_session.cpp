#include "x11_session.h"

#include "start_up_deadline.h"

X11Session& x11_session() {
    static X11Session session = {};
    return session;
}

bool x11_open_display(X11Session& session) {
    // A server that takes the connection and never answers would hold the
    // connection's set-up forever.
    within_start_up_deadline(x11_answer_seconds, "the X server",
                             [&session] { session.display = XOpenDisplay(nullptr); });
    return session.display != nullptr;
}

void x11_dispatch_pending(X11Session& session) {
    while (XPending(session.display) > 0) {
        XEvent event;
        XNextEvent(session.display, &event);
        // Another keyboard, or another layout: the key codes of the keysyms
        // the key poll asks for are looked up afresh.
        if (event.type == MappingNotify) XRefreshKeyboardMapping(&event.xmapping);
        for (const auto& listener : session.listeners) listener(event);
    }
}

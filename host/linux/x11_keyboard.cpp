// Key state over X without an event loop. The current state comes from the
// server's key map; presses between two polls come from raw key events of the
// X input extension, which the poll drains without ever blocking. Raw events
// arrive whichever window has the focus, as the Windows key state does.
#include "host/linux/x11_keyboard.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>

namespace {

void drain_key_presses(X11Session& session) {
    Display* display = session.display;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        XGenericEventCookie& cookie = event.xcookie;
        if (cookie.type != GenericEvent || cookie.extension != session.input_extension_opcode)
            continue;
        if (!XGetEventData(display, &cookie)) continue;
        if (cookie.evtype == XI_RawKeyPress) {
            const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
            if (raw->detail >= 0 && raw->detail < 256) session.pressed_since_poll.set(raw->detail);
        }
        XFreeEventData(display, &cookie);
    }
}

}  // namespace

void x11_watch_key_presses(X11Session& session) {
    Display* display = session.display;
    int opcode, first_event, first_error, major = 2, minor = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &first_event, &first_error) ||
        XIQueryVersion(display, &major, &minor) != Success)
        return;  // only the key map is left: held keys are still seen
    session.input_extension_opcode = opcode;
    unsigned char mask_bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(mask_bits, XI_RawKeyPress);
    XIEventMask mask = {XIAllMasterDevices, sizeof mask_bits, mask_bits};
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    XFlush(display);
}

KeyState x11_key_state(X11Session& session, uint32_t keysym) {
    Display* display = session.display;
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (code == 0) return {false, false};

    drain_key_presses(session);
    const bool pressed = session.pressed_since_poll.test(code);
    session.pressed_since_poll.reset(code);

    char keys[32];
    XQueryKeymap(display, keys);
    const bool down = (keys[code / 8] >> (code % 8)) & 1;
    return {down, pressed};
}

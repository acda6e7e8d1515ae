/*
 * Records XInput2 raw key presses, taken from the event stream, as bits by key code, and answers
 * each poll from that set and the server's key map. Watching must start before events are taken,
 * and each poll clears its key's bit.
 */
#include "x11_keyboard.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>

void x11_watch_key_presses(Display* display, X11Keyboard& keyboard) {
    int opcode, first_event, first_error, major = 2, minor = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &first_event, &first_error) ||
        XIQueryVersion(display, &major, &minor) != Success)
        return;
    keyboard.input_extension_opcode = opcode;
    unsigned char mask_bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(mask_bits, XI_RawKeyPress);
    XIEventMask mask = {XIAllMasterDevices, sizeof mask_bits, mask_bits};
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    XFlush(display);
}

void x11_take_key_event(Display* display, X11Keyboard& keyboard, XEvent& event) {
    XGenericEventCookie& cookie = event.xcookie;
    if (cookie.type != GenericEvent || cookie.extension != keyboard.input_extension_opcode) return;
    if (!XGetEventData(display, &cookie)) return;
    if (cookie.evtype == XI_RawKeyPress) {
        const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
        // detail is the key code, which is kept within the 256 bits of the set.
        if (raw->detail >= 0 && raw->detail < 256) keyboard.pressed_since_poll.set(raw->detail);
    }
    XFreeEventData(display, &cookie);
}

KeyState x11_key_state(Display* display, X11Keyboard& keyboard, uint32_t keysym) {
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (code == 0) return {false, false};

    const bool pressed = keyboard.pressed_since_poll.test(code);
    // Cleared, so that one press is reported to a single poll.
    keyboard.pressed_since_poll.reset(code);

    char keys[32];
    XQueryKeymap(display, keys);
    // The key map holds one bit per key code: code 38 is bit 6 of byte 4.
    const bool down = (keys[code / 8] >> (code % 8)) & 1;
    return {down, pressed};
}

// Key state over X without an event loop. The current state comes from the
// server's key map; presses between two polls come from raw key events of the
// X input extension, which the poll drains without ever blocking. Raw events
// arrive whichever window has the focus, as the Windows key state does.
#include "host/linux/x11_keyboard.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <bitset>

#include "host/linux/win32_api.h"
#include "host/linux/x11_display.h"

namespace {

int input_extension_opcode = -1;
std::bitset<256> pressed_since_poll;

KeySym keysym_of(int virtual_key) {
    switch (virtual_key) {
        case VK_ESCAPE: return XK_Escape;
        default: return NoSymbol;
    }
}

void drain_key_presses(Display* display) {
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        XGenericEventCookie& cookie = event.xcookie;
        if (cookie.type != GenericEvent || cookie.extension != input_extension_opcode) continue;
        if (!XGetEventData(display, &cookie)) continue;
        if (cookie.evtype == XI_RawKeyPress) {
            const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
            if (raw->detail >= 0 && raw->detail < 256) pressed_since_poll.set(raw->detail);
        }
        XFreeEventData(display, &cookie);
    }
}

}  // namespace

void watch_key_presses(Display* display) {
    int first_event, first_error, major = 2, minor = 0;
    if (!XQueryExtension(display, "XInputExtension", &input_extension_opcode, &first_event,
                         &first_error) ||
        XIQueryVersion(display, &major, &minor) != Success) {
        input_extension_opcode = -1;  // only the key map is left: held keys are still seen
        return;
    }
    unsigned char mask_bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(mask_bits, XI_RawKeyPress);
    XIEventMask mask = {XIAllMasterDevices, sizeof mask_bits, mask_bits};
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    XFlush(display);
}

SHORT GetAsyncKeyState(int virtual_key) {
    Display* display = x11_display();
    const KeySym keysym = keysym_of(virtual_key);
    if (keysym == NoSymbol) return 0;
    const KeyCode code = XKeysymToKeycode(display, keysym);

    drain_key_presses(display);
    const bool pressed = pressed_since_poll.test(code);
    pressed_since_poll.reset(code);

    char keys[32];
    XQueryKeymap(display, keys);
    const bool down = (keys[code / 8] >> (code % 8)) & 1;
    // The top bit says the key is down now, the low bit that it was pressed
    // since the previous poll.
    return static_cast<SHORT>((down ? 0x8000 : 0) | (pressed ? 1 : 0));
}

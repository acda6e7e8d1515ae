/*
 * Opens the display once, on first use, ends start-up on failure, and starts raw key watching
 * before returning it.
 */
#include "host/linux/x11_display.h"

#include "host/linux/start_up_failure.h"
#include "host/linux/x11_keyboard.h"

Display* x11_display() {
    static Display* const display = [] {
        Display* opened = XOpenDisplay(nullptr);
        if (!opened) fail_start_up("cannot open X display");
        watch_key_presses(opened);
        return opened;
    }();
    return display;
}

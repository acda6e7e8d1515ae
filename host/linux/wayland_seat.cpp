/*
 * Keeps the seat's devices in step with its capabilities, binding only those the InputSubscription
 * asks for: the keyboard for keys or user_return, the pointer for pointer or user_return, and
 * touch for user_return alone. wayland_watch_seat stores the subscription, which each capabilities
 * event reads, and passes the same WaylandSeat as data to the seat and touch listeners.
 * wayland_user_returned combines the flags the keyboard, pointer and touch handlers set.
 */
#include "host/linux/wayland_seat.h"

#include "host/linux/wayland_requests.h"

namespace {

void on_down(void* data, wl_touch*, uint32_t, uint32_t, wl_surface*, int32_t, wl_fixed_t,
             wl_fixed_t) {
    // Any contact of any touch point counts; touched is never cleared in this code.
    static_cast<WaylandSeat*>(data)->touched = true;
}
void on_up(void*, wl_touch*, uint32_t, uint32_t, int32_t) {}
void on_touch_motion(void*, wl_touch*, uint32_t, int32_t, wl_fixed_t, wl_fixed_t) {}
void on_frame(void*, wl_touch*) {}
void on_cancel(void*, wl_touch*) {}
const wl_touch_listener touch_listener = {on_down, on_up, on_touch_motion, on_frame, on_cancel};

void release_touch(WaylandSeat& seat) {
    wayland_release_device(seat.touch, WL_TOUCH_RELEASE_SINCE_VERSION, wl_touch_release,
                           wl_touch_destroy);
    // Nulled so that a later capabilities event that offers touch binds a fresh device.
    seat.touch = nullptr;
}

// A device that goes is released; one that comes is taken up when someone
// reads it.
void on_capabilities(void* data, wl_seat* proxy, uint32_t capabilities) {
    auto& seat = *static_cast<WaylandSeat*>(data);
    const bool user_return = seat.wanted.user_return;
    const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    // Release is checked before binding, so an event without the keyboard frees it and a later one
    // with it binds a new proxy with its own keymap.
    if (!keyboard && seat.keyboard.keyboard) wayland_release_keyboard(seat.keyboard);
    if ((seat.wanted.keys || user_return) && keyboard && !seat.keyboard.keyboard)
        wayland_watch_keyboard(seat.keyboard, wl_seat_get_keyboard(proxy));
    const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    if (!pointer && seat.pointer.pointer) wayland_release_pointer(seat.pointer);
    if ((seat.wanted.pointer || user_return) && pointer && !seat.pointer.pointer)
        wayland_watch_pointer(seat.pointer, wl_seat_get_pointer(proxy));
    const bool touch = capabilities & WL_SEAT_CAPABILITY_TOUCH;
    if (!touch && seat.touch) release_touch(seat);
    // Touch is bound for user_return alone; neither the key poll nor the cursor reads it.
    if (user_return && touch && !seat.touch) {
        seat.touch = wl_seat_get_touch(proxy);
        wl_touch_add_listener(seat.touch, &touch_listener, &seat);
    }
}

void on_name(void*, wl_seat*, const char*) {}

const wl_seat_listener seat_listener = {on_capabilities, on_name};

}  // namespace

void wayland_watch_seat(WaylandSeat& seat, InputSubscription wanted) {
    seat.wanted = wanted;
    // The overlay hides the cursor over its surfaces from the first entry on.
    if (wanted.user_return) seat.pointer.cursor_hidden = true;
    // With no seat, or nothing subscribed, no listener is added and no device is ever bound.
    if (seat.seat && (wanted.keys || wanted.pointer || wanted.user_return))
        wl_seat_add_listener(seat.seat, &seat_listener, &seat);
}

bool wayland_user_returned(const WaylandSeat& seat) {
    // False whenever user_return is not subscribed, whatever the flags hold.
    return seat.wanted.user_return &&
           (seat.keyboard.any_key_pressed || seat.pointer.used || seat.touched);
}

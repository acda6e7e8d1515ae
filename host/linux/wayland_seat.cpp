#include "host/linux/wayland_seat.h"

namespace {

// Devices come and go while the program runs (a keyboard unplugged and
// plugged back, a switch between machines): one that goes is released, and
// the one that comes is taken up with its own keymap.
void on_capabilities(void* data, wl_seat* proxy, uint32_t capabilities) {
    auto& seat = *static_cast<WaylandSeat*>(data);
    const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    if (!keyboard && seat.keyboard.keyboard) wayland_release_keyboard(seat.keyboard);
    if (seat.wanted.keys && keyboard && !seat.keyboard.keyboard)
        wayland_watch_keyboard(seat.keyboard, wl_seat_get_keyboard(proxy));
    const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    if (!pointer && seat.pointer.pointer) wayland_release_pointer(seat.pointer);
    if (seat.wanted.pointer && pointer && !seat.pointer.pointer)
        wayland_watch_pointer(seat.pointer, wl_seat_get_pointer(proxy));
}

void on_name(void*, wl_seat*, const char*) {}

const wl_seat_listener seat_listener = {on_capabilities, on_name};

}  // namespace

void wayland_watch_seat(WaylandSeat& seat, InputSubscription wanted) {
    seat.wanted = wanted;
    if (seat.seat && (wanted.keys || wanted.pointer))
        wl_seat_add_listener(seat.seat, &seat_listener, &seat);
}

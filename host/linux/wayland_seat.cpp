#include "host/linux/wayland_seat.h"

namespace {

void on_capabilities(void* data, wl_seat* proxy, uint32_t capabilities) {
    auto& seat = *static_cast<WaylandSeat*>(data);
    if (seat.wanted.keys && (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !seat.keyboard.keyboard)
        wayland_watch_keyboard(seat.keyboard, wl_seat_get_keyboard(proxy));
    if (seat.wanted.pointer && (capabilities & WL_SEAT_CAPABILITY_POINTER) && !seat.pointer.pointer)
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

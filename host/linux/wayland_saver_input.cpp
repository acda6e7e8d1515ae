/*
 * Turns every input device of a seat into one flag, ended, set on the first sign of the user.
 * wayland_watch_saver_input registers a seat listener; each capabilities event binds any keyboard,
 * pointer or touch device not yet held, and every listener gets the same WaylandSaverInput as its
 * data, so that struct must outlive all the proxies. The keymap's file descriptor is closed
 * unread, as no key is ever looked up, and devices the seat loses are never released here.
 */
#include "host/linux/wayland_saver_input.h"

#include <unistd.h>

namespace {

WaylandSaverInput& input_of(void* data) { return *static_cast<WaylandSaverInput*>(data); }

// The keyboard: only a press counts, not the keys already down when the
// surface gets the focus, nor a release.
void on_keymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); }
void on_keyboard_enter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void on_keyboard_leave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void on_key(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t state) {
    // The key code is not looked at: any press of any key ends the saver.
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) input_of(data).ended = true;
}
void on_modifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void on_repeat_info(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener keyboard_listener = {on_keymap, on_keyboard_enter, on_keyboard_leave,
                                                on_key,    on_modifiers,      on_repeat_info};

// The pointer. Entering a surface hides the cursor there (no image) and
// starts the count of movement again.
void start_movement_at(WaylandSaverInput& input, double x, double y) {
    input.start_seen = true;
    input.start_x = x;
    input.start_y = y;
}
void on_pointer_enter(void* data, wl_pointer* pointer, uint32_t serial, wl_surface*, wl_fixed_t x,
                      wl_fixed_t y) {
    // A null surface hides the cursor; the serial is used at once, so it is never stored.
    wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
    start_movement_at(input_of(data), wl_fixed_to_double(x), wl_fixed_to_double(y));
}
void on_pointer_leave(void* data, wl_pointer*, uint32_t, wl_surface*) {
    // Without a start, the next motion sets one instead of counting from a position on another
    // surface.
    input_of(data).start_seen = false;
}
void on_motion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    WaylandSaverInput& input = input_of(data);
    const double at_x = wl_fixed_to_double(x), at_y = wl_fixed_to_double(y);
    // The first motion after a leave only sets the start and ends nothing.
    if (!input.start_seen) {
        start_movement_at(input, at_x, at_y);
        return;
    }
    const double dx = at_x - input.start_x, dy = at_y - input.start_y;
    // Compared squared: at a slack of 10, a move of dx 6, dy 8 is exactly 10 and ends nothing; dx
    // 7, dy 8 is about 10.6 and ends the saver.
    if (dx * dx + dy * dy > saver_pointer_slack * saver_pointer_slack) input.ended = true;
}
void on_button(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t state) {
    if (state == WL_POINTER_BUTTON_STATE_PRESSED) input_of(data).ended = true;
}
// Any scroll ends it, whatever its axis or amount.
void on_axis(void* data, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) { input_of(data).ended = true; }
const wl_pointer_listener pointer_listener = {on_pointer_enter, on_pointer_leave, on_motion,
                                              on_button, on_axis};

// A touch: its first contact ends it.
void on_down(void* data, wl_touch*, uint32_t, uint32_t, wl_surface*, int32_t, wl_fixed_t,
             wl_fixed_t) {
    // Only the first contact matters; the other touch events are handled by empty functions.
    input_of(data).ended = true;
}
void on_up(void*, wl_touch*, uint32_t, uint32_t, int32_t) {}
void on_touch_motion(void*, wl_touch*, uint32_t, int32_t, wl_fixed_t, wl_fixed_t) {}
void on_frame(void*, wl_touch*) {}
void on_cancel(void*, wl_touch*) {}
// Every slot is filled, even with empty handlers, because libwayland calls each event's entry when
// that event arrives, so none may be null.
const wl_touch_listener touch_listener = {on_down, on_up, on_touch_motion, on_frame, on_cancel};

void on_capabilities(void* data, wl_seat* seat, uint32_t capabilities) {
    WaylandSaverInput& input = input_of(data);
    // Each device is bound once: the null check stops a repeated capabilities event from adding a
    // second proxy and listener.
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !input.keyboard) {
        input.keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(input.keyboard, &keyboard_listener, &input);
    }
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) && !input.pointer) {
        input.pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(input.pointer, &pointer_listener, &input);
    }
    if ((capabilities & WL_SEAT_CAPABILITY_TOUCH) && !input.touch) {
        input.touch = wl_seat_get_touch(seat);
        wl_touch_add_listener(input.touch, &touch_listener, &input);
    }
}
void on_name(void*, wl_seat*, const char*) {}
const wl_seat_listener seat_listener = {on_capabilities, on_name};

}  // namespace

void wayland_watch_saver_input(WaylandSaverInput& input, wl_seat* seat) {
    // Nothing is bound here; devices are taken up only when a later dispatch delivers the seat's
    // capabilities event.
    wl_seat_add_listener(seat, &seat_listener, &input);
}

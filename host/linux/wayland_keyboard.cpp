// Key state over Wayland. The compositor sends key events only to the
// window with the keyboard focus, as key codes together with the user's
// keymap; xkbcommon turns a code into the keysym the user's layout gives it.
// The key poll reads the events that have arrived and looks at what they
// left, without ever waiting for more.
#include "host/linux/wayland_keyboard.h"

#include <sys/mman.h>
#include <unistd.h>

#include "host/linux/wayland_cursor.h"

namespace {

// xkbcommon numbers keys as X does, 8 above the kernel's codes that the
// compositor sends.
constexpr uint32_t xkb_code_offset = 8;

void on_keymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    auto& session = *static_cast<WaylandSession*>(data);
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
        close(fd);
        return;
    }
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED) return;
    xkb_keymap* keymap = xkb_keymap_new_from_string(session.xkb, static_cast<const char*>(text),
                                                    XKB_KEYMAP_FORMAT_TEXT_V1,
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    if (!keymap) return;
    xkb_state_unref(session.keyboard_state);
    xkb_keymap_unref(session.keymap);
    session.keymap = keymap;
    session.keyboard_state = xkb_state_new(keymap);
}

void on_enter(void* data, wl_keyboard*, uint32_t, wl_surface*, wl_array* keys) {
    auto& session = *static_cast<WaylandSession*>(data);
    const auto* codes = static_cast<const uint32_t*>(keys->data);
    for (size_t index = 0; index < keys->size / sizeof(uint32_t); ++index)
        session.keys_down.insert(codes[index] + xkb_code_offset);
}

void on_leave(void* data, wl_keyboard*, uint32_t, wl_surface*) {
    // Without the focus no key event comes, so no key is known to be down.
    static_cast<WaylandSession*>(data)->keys_down.clear();
}

void on_key(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
    auto& session = *static_cast<WaylandSession*>(data);
    const uint32_t code = key + xkb_code_offset;
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED) {
        session.keys_down.erase(code);
        return;
    }
    session.keys_down.insert(code);
    if (session.keyboard_state)
        session.pressed_since_poll.insert(xkb_state_key_get_one_sym(session.keyboard_state, code));
}

void on_modifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                  uint32_t locked, uint32_t group) {
    auto& session = *static_cast<WaylandSession*>(data);
    if (session.keyboard_state)
        xkb_state_update_mask(session.keyboard_state, depressed, latched, locked, 0, 0, group);
}

void on_repeat_info(void*, wl_keyboard*, int32_t, int32_t) {}

const wl_keyboard_listener keyboard_listener = {on_keymap, on_enter,     on_leave,
                                                on_key,    on_modifiers, on_repeat_info};

void on_capabilities(void* data, wl_seat* seat, uint32_t capabilities) {
    auto& session = *static_cast<WaylandSession*>(data);
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !session.keyboard) {
        session.xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        session.keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(session.keyboard, &keyboard_listener, &session);
    }
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) && !session.pointer) {
        session.pointer = wl_seat_get_pointer(seat);
        wayland_watch_pointer(session);
    }
}

void on_seat_name(void*, wl_seat*, const char*) {}

const wl_seat_listener seat_listener = {on_capabilities, on_seat_name};

}  // namespace

void wayland_watch_seat(WaylandSession& session) {
    wl_seat_add_listener(session.seat, &seat_listener, &session);
}

KeyState wayland_key_state(WaylandSession& session, uint32_t keysym) {
    wayland_dispatch_pending();
    const bool pressed = session.pressed_since_poll.erase(keysym) > 0;
    bool down = false;
    if (session.keyboard_state)
        for (uint32_t code : session.keys_down)
            down = down || xkb_state_key_get_one_sym(session.keyboard_state, code) == keysym;
    return {down, pressed};
}

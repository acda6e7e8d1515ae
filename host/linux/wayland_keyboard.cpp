/*
 * Follows a seat's keyboard through xkbcommon. The keymap the compositor sends is compiled into a
 * keymap and a state. Enter and key events keep the set of xkb codes held down, and modifier
 * events keep the state current, so that a code maps to the keysym of the present layout and
 * modifiers. wayland_key_state answers, for one keysym, whether a key giving it is down now and
 * whether one was pressed since that keysym was last asked about.
 */
#include "host/linux/wayland_keyboard.h"

#include "host/linux/wayland_requests.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

// xkbcommon numbers keys as X does, 8 above the kernel's codes that the
// compositor sends.
constexpr uint32_t xkb_code_offset = 8;

void on_keymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    auto& keyboard = *static_cast<WaylandKeyboard*>(data);
    // Only the XKB text format can be compiled. The descriptor passed with the event is still
    // closed, as it belongs to the client.
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
        close(fd);
        return;
    }
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping keeps the keymap's text readable after the descriptor is closed.
    close(fd);
    if (text == MAP_FAILED) return;
    xkb_keymap* keymap = xkb_keymap_new_from_string(keyboard.xkb, static_cast<const char*>(text),
                                                    XKB_KEYMAP_FORMAT_TEXT_V1,
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    if (!keymap) return;
    // The old keymap and state go only once the new keymap has compiled, so a keymap that fails
    // leaves the previous one in use.
    xkb_state_unref(keyboard.state);
    xkb_keymap_unref(keyboard.keymap);
    keyboard.keymap = keymap;
    keyboard.state = xkb_state_new(keymap);
}

void on_enter(void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array* keys) {
    auto& keyboard = *static_cast<WaylandKeyboard*>(data);
    keyboard.focus = surface;
    // The array holds one 32-bit kernel code per key already down at enter: a size of 8 is two
    // keys.
    const auto* codes = static_cast<const uint32_t*>(keys->data);
    for (size_t index = 0; index < keys->size / sizeof(uint32_t); ++index)
        keyboard.keys_down.insert(codes[index] + xkb_code_offset);
}

void on_leave(void* data, wl_keyboard*, uint32_t, wl_surface*) {
    // Without the focus no key event comes, so no key is known to be down.
    auto& keyboard = *static_cast<WaylandKeyboard*>(data);
    keyboard.keys_down.clear();
    keyboard.focus = nullptr;
}

void on_key(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
    auto& keyboard = *static_cast<WaylandKeyboard*>(data);
    const uint32_t code = key + xkb_code_offset;
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED) {
        keyboard.keys_down.erase(code);
        return;
    }
    keyboard.keys_down.insert(code);
    keyboard.any_key_pressed = true;
    // The keysym comes from the modifiers as they are at the press. Before any keymap, a press
    // sets any_key_pressed but counts for no keysym.
    if (keyboard.state)
        keyboard.pressed_since_poll.insert(xkb_state_key_get_one_sym(keyboard.state, code));
}

void on_modifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                  uint32_t locked, uint32_t group) {
    auto& keyboard = *static_cast<WaylandKeyboard*>(data);
    // The group goes in as the locked layout, with no depressed or latched layout.
    if (keyboard.state)
        xkb_state_update_mask(keyboard.state, depressed, latched, locked, 0, 0, group);
}

void on_repeat_info(void*, wl_keyboard*, int32_t, int32_t) {}

const wl_keyboard_listener keyboard_listener = {on_keymap, on_enter,     on_leave,
                                                on_key,    on_modifiers, on_repeat_info};

}  // namespace

void wayland_watch_keyboard(WaylandKeyboard& keyboard, wl_keyboard* proxy) {
    // The xkb context is made once and kept across keyboards; a release drops only the keymap and
    // the state.
    if (!keyboard.xkb) keyboard.xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    keyboard.keyboard = proxy;
    wl_keyboard_add_listener(proxy, &keyboard_listener, &keyboard);
}

void wayland_release_keyboard(WaylandKeyboard& keyboard) {
    wayland_release_device(keyboard.keyboard, WL_KEYBOARD_RELEASE_SINCE_VERSION, wl_keyboard_release,
                           wl_keyboard_destroy);
    keyboard.keyboard = nullptr;
    xkb_state_unref(keyboard.state);
    xkb_keymap_unref(keyboard.keymap);
    keyboard.state = nullptr;
    keyboard.keymap = nullptr;
    keyboard.keys_down.clear();
    keyboard.focus = nullptr;
}

KeyState wayland_key_state(WaylandKeyboard& keyboard, uint32_t keysym) {
    // Erasing consumes the press, so each is reported once. Several presses before one ask count
    // as one, as the set holds each keysym once.
    const bool pressed = keyboard.pressed_since_poll.erase(keysym) > 0;
    bool down = false;
    // A held key counts when it gives the keysym under the modifiers now: with Shift down the A
    // key gives the capital, so asking for the small letter finds it not down.
    if (keyboard.state)
        for (uint32_t code : keyboard.keys_down)
            down = down || xkb_state_key_get_one_sym(keyboard.state, code) == keysym;
    return {down, pressed};
}

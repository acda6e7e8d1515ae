// A key typed the instant after a monitor is unplugged: puts a virtual
// keyboard on the compositor's seat, says "ready" on standard output, waits
// for the compositor to remove an output, and presses and releases "a" the
// given milliseconds after it heard of the removal.
//
//   key_after_unplug DELAY_MS [WAIT_SECONDS]
//
// Prints, once the key is sent, "key DELAY ms after the output went" with the
// delay measured on the monotonic clock, from the removal read to the press
// flushed. Exit code 0 then; 1 when the compositor offers no virtual keyboard,
// when no output goes within WAIT_SECONDS (30 by default) or the compositor
// goes away; 2 for a bad command line.
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>

#include "virtual-keyboard-client-protocol.h"

namespace {

wl_seat* seat = nullptr;
zwp_virtual_keyboard_manager_v1* manager = nullptr;
std::set<uint32_t> output_names;
double output_removed_at = 0;

double monotonic_now() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void on_global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    if (std::strcmp(interface, wl_output_interface.name) == 0)
        output_names.insert(name);
    else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
}
void on_global_remove(void*, wl_registry*, uint32_t name) {
    if (output_names.erase(name) && output_removed_at == 0) output_removed_at = monotonic_now();
}
const wl_registry_listener registry_listener = {on_global, on_global_remove};

// The compositor needs the keyboard's keymap before its first key: a plain
// US one, from the system's keyboard descriptions.
bool send_keymap(zwp_virtual_keyboard_v1* keyboard) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
    xkb_keymap* keymap =
        context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
    char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
    bool sent = false;
    if (text) {
        const size_t size = std::strlen(text) + 1;
        const int fd = memfd_create("keymap", MFD_CLOEXEC);
        if (fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size)) {
            zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                           static_cast<uint32_t>(size));
            sent = true;
        }
        if (fd >= 0) close(fd);
        std::free(text);
    }
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return sent;
}

// Reads and handles the compositor's events until an output has gone or the
// time is up; false when the time is up or the connection failed.
bool wait_for_removal(wl_display* display, double give_up) {
    while (output_removed_at == 0) {
        const double left = give_up - monotonic_now();
        if (left <= 0) return false;
        while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
        wl_display_flush(display);
        pollfd socket = {wl_display_get_fd(display), POLLIN, 0};
        if (poll(&socket, 1, static_cast<int>(left * 1000) + 1) > 0) {
            if (wl_display_read_events(display) < 0) return false;
        } else {
            wl_display_cancel_read(display);
        }
        if (wl_display_dispatch_pending(display) < 0) return false;
    }
    return true;
}

void sleep_until(double when) {
    const double left = when - monotonic_now();
    if (left <= 0) return;
    timespec pause = {static_cast<time_t>(left), static_cast<long>((left - static_cast<time_t>(left)) * 1e9)};
    nanosleep(&pause, nullptr);
}

uint32_t milliseconds_of(double seconds) {
    return static_cast<uint32_t>(static_cast<uint64_t>(seconds * 1000));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || std::atof(argv[1]) < 0) {
        std::fprintf(stderr, "usage: key_after_unplug DELAY_MS [WAIT_SECONDS]\n");
        return 2;
    }
    const double delay = std::atof(argv[1]) / 1000;
    const double wait_seconds = argc == 3 ? std::atof(argv[2]) : 30;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "key_after_unplug: no Wayland compositor\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, nullptr);
    wl_display_roundtrip(display);
    if (!manager || !seat) {
        std::fprintf(stderr, "key_after_unplug: the compositor offers no virtual keyboard\n");
        return 1;
    }
    zwp_virtual_keyboard_v1* keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, seat);
    if (!send_keymap(keyboard)) {
        std::fprintf(stderr, "key_after_unplug: no keymap\n");
        return 1;
    }
    if (wl_display_roundtrip(display) < 0) return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    if (!wait_for_removal(display, monotonic_now() + wait_seconds)) {
        std::fprintf(stderr, "key_after_unplug: no output went within %g s\n", wait_seconds);
        return 1;
    }
    // The kernel's number for the key "a".
    constexpr uint32_t key_a = 30;
    sleep_until(output_removed_at + delay);
    zwp_virtual_keyboard_v1_key(keyboard, milliseconds_of(monotonic_now()), key_a,
                                WL_KEYBOARD_KEY_STATE_PRESSED);
    if (wl_display_flush(display) < 0) return 1;
    const double pressed_after = monotonic_now() - output_removed_at;
    // Held as a finger holds it, then let go.
    sleep_until(monotonic_now() + 0.05);
    zwp_virtual_keyboard_v1_key(keyboard, milliseconds_of(monotonic_now()), key_a,
                                WL_KEYBOARD_KEY_STATE_RELEASED);
    if (wl_display_roundtrip(display) < 0) return 1;
    std::printf("key %.0f ms after the output went\n", pressed_after * 1000);
    zwp_virtual_keyboard_v1_destroy(keyboard);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}

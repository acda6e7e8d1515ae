// A pointer for a desktop that has none: puts a virtual pointer on the
// compositor's seat, moves it to a point of the output and keeps it there.
//
//   virtual_pointer X Y WIDTH HEIGHT SECONDS [click | scroll | move DX]
//
// X and Y are in an area of WIDTH by HEIGHT spread over the whole output.
// Half a second after it came, the pointer may click its left button, turn
// its wheel one step down, or move DX pixels to the right, itself. Ends after SECONDS (exit code 0), taking the
// pointer away, or as soon as the compositor goes away; exit code 1 when the
// compositor offers no virtual pointer.
#include <wayland-client.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include "virtual-pointer-client-protocol.h"

namespace {

wl_seat* seat = nullptr;
zwlr_virtual_pointer_manager_v1* manager = nullptr;

void on_global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}
void on_global_remove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registry_listener = {on_global, on_global_remove};

uint32_t milliseconds_now() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

}  // namespace

int main(int argc, char** argv) {
    const bool click = argc == 7 && std::strcmp(argv[6], "click") == 0;
    const bool scroll = argc == 7 && std::strcmp(argv[6], "scroll") == 0;
    const bool move = argc == 8 && std::strcmp(argv[6], "move") == 0;
    if (argc != 6 && !click && !scroll && !move) {
        std::fprintf(stderr,
                     "usage: virtual_pointer X Y WIDTH HEIGHT SECONDS [click | scroll | move DX]\n");
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "virtual_pointer: no Wayland compositor\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, nullptr);
    wl_display_roundtrip(display);
    if (!manager || !seat) {
        std::fprintf(stderr, "virtual_pointer: the compositor offers no virtual pointer\n");
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
    const auto number = [&](int index) { return static_cast<uint32_t>(std::atoi(argv[index])); };
    zwlr_virtual_pointer_v1_motion_absolute(pointer, milliseconds_now(), number(1), number(2),
                                            number(3), number(4));
    zwlr_virtual_pointer_v1_frame(pointer);
    wl_display_roundtrip(display);
    if (click || scroll || move) {
        usleep(500000);
        // The kernel's number for the left button.
        constexpr uint32_t left_button = 0x110;
        if (click) {
            zwlr_virtual_pointer_v1_button(pointer, milliseconds_now(), left_button,
                                           WL_POINTER_BUTTON_STATE_PRESSED);
            zwlr_virtual_pointer_v1_frame(pointer);
            zwlr_virtual_pointer_v1_button(pointer, milliseconds_now(), left_button,
                                           WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (scroll) {
            // One notch of a mouse wheel: 15 units and one discrete step.
            zwlr_virtual_pointer_v1_axis_source(pointer, WL_POINTER_AXIS_SOURCE_WHEEL);
            zwlr_virtual_pointer_v1_axis_discrete(pointer, milliseconds_now(),
                                                  WL_POINTER_AXIS_VERTICAL_SCROLL,
                                                  wl_fixed_from_int(15), 1);
        } else {
            zwlr_virtual_pointer_v1_motion(pointer, milliseconds_now(),
                                           wl_fixed_from_int(std::atoi(argv[7])), 0);
        }
        zwlr_virtual_pointer_v1_frame(pointer);
        wl_display_flush(display);
    }
    // The pointer's time is up: that is its normal end.
    signal(SIGALRM, [](int) { _exit(0); });
    alarm(static_cast<unsigned>(std::atoi(argv[5])));
    while (wl_display_dispatch(display) != -1) {
    }
    return 0;
}

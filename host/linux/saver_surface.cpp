#include "host/linux/saver_surface.h"

#include "host/linux/platform_choice.h"
#include "host/linux/x11_platform.h"
#include "host/linux/x11_session.h"
#include "host/linux/x11_window.h"
#include "host/linux/x11_window_manager.h"

namespace {

// The daemon, or whoever else started the saver, watches the user.
constexpr InputSubscription no_input = {false, false};

Display* connected_display() {
    static Display* const display = [] {
        choose_linux_platform(x11_platform, no_input);
        return x11_session().display;
    }();
    return display;
}

SaverSurface followed(X11Window& window) {
    x11_follow_window(window);
    x11_session().listeners.push_back(
        [&window](XEvent& event) { x11_take_window_event(window, event); });
    return {handle_of(&window), window.device_context.display, window.window};
}

}  // namespace

SaverSurface saver_surface_on_x11_window(Window window) {
    return followed(*x11_window_given(connected_display(), window));
}

SaverSurface saver_surface_on_x11_root_window() {
    return saver_surface_on_x11_window(DefaultRootWindow(connected_display()));
}

SaverSurface saver_surface_in_own_x11_window(const char* title) {
    Display* display = connected_display();
    X11Window& window = *x11_create_window(display, WS_VISIBLE, 0, 0, 1024, 768);
    XStoreName(display, window.window, title);
    x11_ask_for_close_requests(display, window.window);
    return followed(window);
}

void saver_pump_events() {
    connected_display();
    linux_platform().pump_events();
}

RECT saver_surface_size(const SaverSurface& surface) { return x11_window_of(surface.window)->size; }

bool saver_surface_close_requested(const SaverSurface& surface) {
    return x11_window_of(surface.window)->close_requested;
}

#include "x11_saver_surface.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "failure_exit.h"
#include "glx_context.h"
#include "platform_choice.h"
#include "start_up_failure.h"
#include "x11_platform.h"
#include "x11_session.h"
#include "x11_window.h"
#include "x11_window_manager.h"

namespace {

// The daemon, or whoever else started the saver, watches the user.
constexpr InputSubscription no_input = {false, false};

// The windows drawn on, and those of them the server has since destroyed.
std::vector<Window> followed_windows;
std::vector<Window> destroyed_windows;

// The first X error since the last look at them. A window another program
// owns may be destroyed at any moment, and the requests still on their way
// about it then fail: such errors are the news that it is gone, not a
// reason to end the process, as Xlib's own handler would.
bool error_seen = false;
XErrorEvent first_error;

int note_error(Display*, XErrorEvent* error) {
    if (!error_seen) first_error = *error;
    error_seen = true;
    return 0;
}

bool window_exists(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0;
}

bool destroyed(Window window) {
    return std::find(destroyed_windows.begin(), destroyed_windows.end(), window) !=
           destroyed_windows.end();
}

// After errors: a followed window that no longer exists was destroyed. An
// error while every window still exists is a failure of the saver's own.
void account_for_errors(Display* display) {
    if (!error_seen) return;
    const XErrorEvent error = first_error;
    for (const Window window : followed_windows)
        if (!destroyed(window) && !window_exists(display, window))
            destroyed_windows.push_back(window);
    error_seen = false;
    if (!destroyed_windows.empty()) return;
    char name[80];
    XGetErrorText(display, error.error_code, name, sizeof name);
    char line[160];
    std::snprintf(line, sizeof line, "X error %s on request %d.%d", name, error.request_code,
                  error.minor_code);
    exit_with_failure(line);
}

// The display DISPLAY names, and one line naming it when it cannot be
// reached.
Display* connected_display() {
    static Display* const display = [] {
        static const std::string named = XDisplayName(nullptr);
        static const std::string unreachable =
            named.empty() ? "cannot open X display: DISPLAY is not set"
                          : "cannot open X display " + named;
        static LinuxPlatform platform = x11_platform;
        platform.unreachable = unreachable.c_str();
        choose_linux_platform(platform, no_input);
        XSetErrorHandler(note_error);
        return x11_session().display;
    }();
    return display;
}

SaverSurface followed(X11Window& window) {
    x11_follow_window(window);
    followed_windows.push_back(window.window);
    x11_session().listeners.push_back([&window](XEvent& event) {
        x11_take_window_event(window, event);
        if (event.type == DestroyNotify && event.xdestroywindow.window == window.window &&
            !destroyed(window.window))
            destroyed_windows.push_back(window.window);
    });
    return {handle_of(&window), window.window};
}

}  // namespace

SaverSurface saver_surface_on_x11_window(Window window) {
    Display* display = connected_display();
    if (!window_exists(display, window)) {
        char line[64];
        std::snprintf(line, sizeof line, "no X window 0x%lx", window);
        start_up_failure(line);
    }
    return followed(*x11_window_given(display, window));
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

void saver_surface_swap_once_per_refresh(const SaverSurface& surface) {
    glx_swap_once_per_refresh(x11_window_of(surface.window)->device_context);
}

void saver_pump_events() {
    Display* display = connected_display();
    linux_platform().pump_events();
    account_for_errors(display);
}

RECT saver_surface_size(const SaverSurface& surface) { return x11_window_of(surface.window)->size; }

bool saver_surface_ended(const SaverSurface& surface) {
    return x11_window_of(surface.window)->close_requested || destroyed(surface.x11_window);
}

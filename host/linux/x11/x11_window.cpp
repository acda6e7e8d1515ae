// Windows over Xlib. A popup window has no frame. Without a window manager
// it is an override-redirect window, which nobody moves, decorates or
// stacks below anything. Under a window manager an override-redirect window
// would never get the keyboard focus and would bypass the manager's own
// full-screen handling, so there it is an ordinary top-level window that
// asks the manager for full screen instead. The display mode is never
// touched.
#include "x11_window.h"

#include <time.h>

#include "monotonic_clock.h"
#include "start_up_deadline.h"
#include "x11_session.h"
#include "x11_window_manager.h"

namespace {

Bool is_map_notify_of(Display*, XEvent* event, XPointer window) {
    return event->type == MapNotify && event->xmap.window == *reinterpret_cast<Window*>(window);
}

RECT whole_screen(Display* display) {
    const int screen = DefaultScreen(display);
    return {0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
}

struct WindowGeometry {
    Window root;
    unsigned width;
    unsigned height;
};

WindowGeometry geometry_of(Display* display, Window window) {
    WindowGeometry geometry;
    int x, y;
    unsigned border, depth;
    XGetGeometry(display, window, &geometry.root, &x, &y, &geometry.width, &geometry.height,
                 &border, &depth);
    return geometry;
}

bool same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Up to 2 s for the window manager to give the window the wanted rectangle.
// Whatever the window has then is what it keeps.
void wait_for_placement(Display* display, Window window, const RECT& wanted) {
    const double give_up = monotonic_seconds() + 2.0;
    while (!same(x11_window_rect(display, window), wanted) && monotonic_seconds() < give_up) {
        const timespec pause = {0, 5000000};
        nanosleep(&pause, nullptr);
    }
}

}  // namespace

X11Window* x11_create_window(Display* display, DWORD style, int x, int y, int width,
                             int height) {
    const bool maximised = style & WS_MAXIMIZE;
    if (maximised) {
        const RECT screen = whole_screen(display);
        x = screen.left;
        y = screen.top;
        width = screen.right;
        height = screen.bottom;
    }
    const bool popup = style & WS_POPUP;
    const bool managed = popup && x11_window_manager_runs(display);

    XSetWindowAttributes attributes = {};
    attributes.background_pixmap = None;  // nothing is painted before the first frame
    attributes.border_pixel = 0;
    attributes.override_redirect = popup && !managed ? True : False;
    attributes.event_mask = StructureNotifyMask;
    const Window window = XCreateWindow(
        display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
        static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
        CWBackPixmap | CWBorderPixel | CWOverrideRedirect | CWEventMask, &attributes);
    if (managed) x11_ask_for_frameless(display, window, maximised);

    if (style & WS_VISIBLE) {
        // Visible means on screen when this returns, as on Windows.
        XMapRaised(display, window);
        within_start_up_deadline(x11_answer_seconds, "the X server, asked to show the window",
                                 [display, window] {
                                     XEvent mapped;
                                     Window target = window;
                                     XIfEvent(display, &mapped, is_map_notify_of,
                                              reinterpret_cast<XPointer>(&target));
                                 });
    }
    // No further window events are wanted unless the window is followed.
    XSelectInput(display, window, NoEventMask);

    X11Window* created = x11_window_given(display, window);
    if (managed && maximised && (style & WS_VISIBLE)) {
        x11_ask_for_full_screen(display, window);
        wait_for_placement(display, window, whole_screen(display));
    }
    return created;
}

X11Window* x11_window_given(Display* display, Window window) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    return new X11Window{window,
                         {display, window, XVisualIDFromVisual(attributes.visual), nullptr},
                         {0, 0, attributes.width, attributes.height},
                         false};
}

void x11_follow_window(X11Window& window) {
    Display* display = window.device_context.display;
    // Another client's selection on the window is its own; this one adds
    // this client's. The size is read after it, so that no change is missed.
    XSelectInput(display, window.window, StructureNotifyMask);
    const WindowGeometry geometry = geometry_of(display, window.window);
    window.size = {0, 0, static_cast<LONG>(geometry.width), static_cast<LONG>(geometry.height)};
}

void x11_take_window_event(X11Window& window, const XEvent& event) {
    if (event.type == ConfigureNotify && event.xconfigure.window == window.window)
        window.size = {0, 0, event.xconfigure.width, event.xconfigure.height};
    else if (event.type == ClientMessage && event.xclient.window == window.window &&
             x11_is_close_request(window.device_context.display, event.xclient))
        window.close_requested = true;
}

RECT x11_window_rect(Display* display, Window window) {
    const WindowGeometry geometry = geometry_of(display, window);
    Window child;
    int x, y;
    XTranslateCoordinates(display, window, geometry.root, 0, 0, &x, &y, &child);
    return {x, y, x + static_cast<LONG>(geometry.width), y + static_cast<LONG>(geometry.height)};
}

/*
 * Fills a LinuxPlatform table with X11 versions of the Win32-shaped calls. Each handle is a
 * pointer to an X11Window or X11DeviceContext, cast back and forth. connect must run first: it
 * opens the session's display and, when keys are wanted, adds the raw key listener. create_window
 * adds a listener for its window, and pump_events hands every pending event to each listener, so
 * window size and close requests change only while events are pumped.
 */
#include "x11_platform.h"

#include "glx_context.h"
#include "x11_cursor.h"
#include "x11_keyboard.h"
#include "x11_session.h"
#include "x11_window.h"
#include "x11_window_manager.h"

namespace {

// The window the programs made, whose closing the key poll reports.
X11Window* program_window = nullptr;

bool connect(InputSubscription input) {
    X11Session& session = x11_session();
    if (!x11_open_display(session)) return false;
    // Raw key events only: the pointer needs no events to hide the cursor.
    if (input.keys) {
        x11_watch_key_presses(session.display, session.keyboard);
        // Captures the function-static session by reference, and the listener is stored inside
        // that same session.
        session.listeners.push_back([&session](XEvent& event) {
            x11_take_key_event(session.display, session.keyboard, event);
        });
    }
    return true;
}

void pump_events() { x11_dispatch_pending(x11_session()); }

HWND create_window(DWORD style, int x, int y, int width, int height) {
    X11Session& session = x11_session();
    X11Window& window = *x11_create_window(session.display, style, x, y, width, height);
    // The window manager may place it anew while it runs (another mode,
    // another output), and closing it from the desktop is asked of it, not
    // done to its connection.
    x11_ask_for_close_requests(session.display, window.window);
    // The window is followed before its listener is added, but no event is lost in between: events
    // reach listeners only inside pump_events.
    x11_follow_window(window);
    session.listeners.push_back([&window](XEvent& event) { x11_take_window_event(window, event); });
    // Only the last window made is kept here, so close_requested reports on that window alone.
    program_window = &window;
    return handle_of(&window);
}

// The device context is a member of the window, so this handle is valid for as long as the window
// is.
HDC device_context_of(HWND window) { return handle_of(&x11_window_of(window)->device_context); }

BOOL window_rect(HWND window, RECT* rect) {
    // Asks the server on each call, unlike frame_size, which reads the size kept from events.
    const X11Window& x11_window = *x11_window_of(window);
    *rect = x11_window_rect(x11_window.device_context.display, x11_window.window);
    return TRUE;
}

// Only as fresh as the last pumped ConfigureNotify; no round trip is made.
RECT frame_size(HWND window) { return x11_window_of(window)->size; }

void hide_cursor(bool hidden) { x11_hide_cursor(x11_session().display, hidden); }

KeyState key_state(uint32_t keysym) {
    X11Session& session = x11_session();
    return x11_key_state(session.display, session.keyboard, keysym);
}

// False until a window has been made.
bool close_requested() { return program_window && program_window->close_requested; }

int choose_pixel_format(HDC device_context, const PIXELFORMATDESCRIPTOR& request) {
    return glx_choose_format(*x11_device_context_of(device_context), request);
}

BOOL set_pixel_format(HDC device_context, int format) {
    return glx_set_format(*x11_device_context_of(device_context), format) ? TRUE : FALSE;
}

HGLRC create_context(HDC device_context) {
    return reinterpret_cast<HGLRC>(glx_create_context(*x11_device_context_of(device_context)));
}

BOOL make_current(HDC device_context, HGLRC context) {
    glx_make_current(*x11_device_context_of(device_context), reinterpret_cast<GLXContext>(context));
    // Always reports success; the outcome of the GLX call is not passed on.
    return TRUE;
}

PROC proc_address(LPCSTR name) {
    return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
}

BOOL swap_buffers(HDC device_context) {
    const X11DeviceContext& x11_device_context = *x11_device_context_of(device_context);
    glXSwapBuffers(x11_device_context.display, x11_device_context.drawable);
    return TRUE;
}

constexpr LinuxPlatform record() {
    // Entries that are not set below stay zero.
    LinuxPlatform platform = {};
    platform.connect = connect;
    platform.unreachable = "cannot open X display";
    platform.pump_events = pump_events;
    platform.create_window = create_window;
    platform.device_context_of = device_context_of;
    platform.window_rect = window_rect;
    platform.frame_size = frame_size;
    platform.hide_cursor = hide_cursor;
    platform.key_state = key_state;
    platform.close_requested = close_requested;
    platform.choose_pixel_format = choose_pixel_format;
    platform.set_pixel_format = set_pixel_format;
    platform.create_context = create_context;
    platform.make_current = make_current;
    platform.proc_address = proc_address;
    platform.swap_buffers = swap_buffers;
    return platform;
}

}  // namespace

const LinuxPlatform x11_platform = record();

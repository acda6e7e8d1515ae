// A window handle and its device context both point at the WaylandWindow: a
// window has one device context, the EGL window in its surface.
#include "wayland_platform.h"

#include "start_up_failure.h"
#include "wayland_globals.h"
#include "wayland_session.h"
#include "wayland_window.h"

// After EGL's own header, which it needs.
#include <EGL/eglext.h>

namespace {

// The window the programs made, whose closing the key poll reports.
WaylandWindow* program_window = nullptr;

bool connect(InputSubscription input) {
    WaylandSession& session = wayland_session();
    if (!wayland_connect(session)) return false;
    wayland_watch_seat(session.seat, input);
    // What the bound globals say about themselves: the outputs' modes and
    // scales, the seat's devices.
    if (!wayland_round_trip(session, wayland_answer_seconds))
        start_up_failure("the Wayland compositor did not answer within 5 s");
    return true;
}

void pump_events() { wayland_dispatch_pending(); }

WaylandWindow& window_of(HWND window) { return *reinterpret_cast<WaylandWindow*>(window); }
WaylandWindow& window_of(HDC device_context) {
    return *reinterpret_cast<WaylandWindow*>(device_context);
}

HWND create_window(DWORD style, int, int, int width, int height) {
    WaylandSession& session = wayland_session();
    // EGL first: should it fail, no window has been shown to the
    // compositor at all.
    const EGLDisplay display = egl_display_of(EGL_PLATFORM_WAYLAND_KHR, session.display);
    WaylandWindow& window = wayland_create_window(session, style, width, height);
    window.egl_window = wl_egl_window_create(window.surface, window.pixel_width,
                                             window.pixel_height);
    // Sizes from the compositor are taken up between frames (frame_size).
    window.device_context = {display, reinterpret_cast<EGLNativeWindowType>(window.egl_window),
                             nullptr, EGL_NO_SURFACE};
    program_window = &window;
    return reinterpret_cast<HWND>(&window);
}

HDC device_context_of(HWND window) { return reinterpret_cast<HDC>(&window_of(window)); }

BOOL window_rect(HWND handle, RECT* rect) {
    const WaylandWindow& window = window_of(handle);
    *rect = {0, 0, window.pixel_width, window.pixel_height};
    return TRUE;
}

RECT frame_size(HWND handle) {
    WaylandWindow& window = window_of(handle);
    wayland_apply_configure(window);
    return {0, 0, window.pixel_width, window.pixel_height};
}

void hide_cursor(bool hidden) {
    WaylandSession& session = wayland_session();
    wayland_hide_cursor(session.seat.pointer, session.display, hidden);
}

KeyState key_state(uint32_t keysym) {
    return wayland_key_state(wayland_session().seat.keyboard, keysym);
}

bool close_requested() { return program_window && program_window->close_requested; }

int choose_pixel_format(HDC device_context, const PIXELFORMATDESCRIPTOR& request) {
    return egl_choose_format(window_of(device_context).device_context, request);
}

BOOL set_pixel_format(HDC device_context, int format) {
    return egl_set_format(window_of(device_context).device_context, format) ? TRUE : FALSE;
}

HGLRC create_context(HDC device_context) {
    return reinterpret_cast<HGLRC>(egl_create_context(window_of(device_context).device_context));
}

BOOL make_current(HDC device_context, HGLRC context) {
    egl_make_current(window_of(device_context).device_context,
                     reinterpret_cast<EGLContext>(context));
    return TRUE;
}

PROC proc_address(LPCSTR name) { return eglGetProcAddress(name); }

BOOL swap_buffers(HDC device_context) {
    // With a swap interval of 1 the swap waits for the compositor's frame
    // callback of the frame before: one frame per frame the compositor shows.
    const EglDeviceContext& egl = window_of(device_context).device_context;
    if (!eglSwapBuffers(egl.display, egl.surface)) wayland_fail("cannot present the frame");
    wayland_session().frame_shown = true;
    return TRUE;
}

constexpr LinuxPlatform record() {
    LinuxPlatform platform = {};
    platform.connect = connect;
    platform.unreachable = "no Wayland compositor with xdg-shell to connect to";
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

const LinuxPlatform wayland_platform = record();

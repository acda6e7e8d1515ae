// The Win32 names over Wayland, xdg-shell and EGL. The session has one
// window, so a window handle and its device context both stand for it.
#include "host/linux/wayland_platform.h"
#include "host/linux/wayland_cursor.h"
#include "host/linux/wayland_keyboard.h"
#include "host/linux/wayland_session.h"
#include "host/linux/wayland_window.h"

#include <EGL/eglext.h>

namespace {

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
    window.device_context = {display, reinterpret_cast<EGLNativeWindowType>(window.egl_window),
                             nullptr, EGL_NO_SURFACE};
    return reinterpret_cast<HWND>(&window);
}

HDC device_context_of(HWND window) { return reinterpret_cast<HDC>(&window_of(window)); }

BOOL window_rect(HWND handle, RECT* rect) {
    const WaylandWindow& window = window_of(handle);
    *rect = {0, 0, window.pixel_width, window.pixel_height};
    return TRUE;
}

void hide_cursor(bool hidden) { wayland_hide_cursor(wayland_session(), hidden); }

KeyState key_state(uint32_t keysym) {
    WaylandSession& session = wayland_session();
    KeyState key = wayland_key_state(session, keysym);
    // The compositor asking the window to close is the user's way out, as
    // Escape is.
    if (keysym == XKB_KEY_Escape && session.window.close_requested) key.pressed = true;
    return key;
}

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
    return TRUE;
}

}  // namespace

const LinuxPlatform wayland_platform = {
    create_window,
    device_context_of,
    window_rect,
    hide_cursor,
    key_state,
    choose_pixel_format,
    set_pixel_format,
    create_context,
    make_current,
    proc_address,
    swap_buffers,
};

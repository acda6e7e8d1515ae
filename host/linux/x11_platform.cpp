// The Win32 names over Xlib and GLX.
#include "host/linux/glx_context.h"
#include "host/linux/x11_platform.h"
#include "host/linux/x11_cursor.h"
#include "host/linux/x11_keyboard.h"
#include "host/linux/x11_session.h"
#include "host/linux/x11_window.h"

namespace {

// x11_session() does not open the display, so it must already be open before a window is made.
HWND create_window(DWORD style, int x, int y, int width, int height) {
    return handle_of(x11_create_window(x11_session().display, style, x, y, width, height));
}

// The device context is a member of the window, so the handle lives as long as the window does.
HDC device_context_of(HWND window) { return handle_of(&x11_window_of(window)->device_context); }

// Queries the server each time, and reports TRUE whatever it answers.
BOOL window_rect(HWND window, RECT* rect) {
    const X11Window& x11_window = *x11_window_of(window);
    *rect = x11_window_rect(x11_window.device_context.display, x11_window.window);
    return TRUE;
}

void hide_cursor(bool hidden) { x11_hide_cursor(x11_session().display, hidden); }

// The whole session is handed over, and the key poll drains pending events itself.
KeyState key_state(uint32_t keysym) { return x11_key_state(x11_session(), keysym); }

int choose_pixel_format(HDC device_context, const PIXELFORMATDESCRIPTOR& request) {
    return glx_choose_format(*x11_device_context_of(device_context), request);
}

BOOL set_pixel_format(HDC device_context, int format) {
    return glx_set_format(*x11_device_context_of(device_context), format) ? TRUE : FALSE;
}

HGLRC create_context(HDC device_context) {
    // The GLX context pointer becomes the HGLRC, and make_current casts it back.
    return reinterpret_cast<HGLRC>(glx_create_context(*x11_device_context_of(device_context)));
}

BOOL make_current(HDC device_context, HGLRC context) {
    glx_make_current(*x11_device_context_of(device_context), reinterpret_cast<GLXContext>(context));
    // Always TRUE; the GLX call's outcome is not passed on.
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

}  // namespace

// Set by position, so this order must match the order of LinuxPlatform's members.
const LinuxPlatform x11_platform = {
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

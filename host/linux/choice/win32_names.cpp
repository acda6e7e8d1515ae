// The Win32, WGL and GDI names the host calls, over the windowing system
// chosen at start-up. The host has no event loop: what the system sends is
// handled at the key poll and after each swap, the two calls every frame
// makes.
#include <xkbcommon/xkbcommon-keysyms.h>

#include "platform_choice.h"
#include "win32_api.h"
#include "host/follow_window_size.h"
#include "host/surface_viewport.h"

namespace {

uint32_t keysym_of(int virtual_key) {
    switch (virtual_key) {
        case VK_ESCAPE: return XKB_KEY_Escape;
        default: return XKB_KEY_NoSymbol;
    }
}

}  // namespace

HWND CreateWindowExA(DWORD, LPCSTR, LPCSTR, DWORD style, int x, int y, int width, int height,
                     HWND, HMENU, HINSTANCE, LPVOID) {
    return linux_platform().create_window(style, x, y, width, height);
}

HDC GetDC(HWND window) { return linux_platform().device_context_of(window); }

BOOL GetWindowRect(HWND window, RECT* rect) { return linux_platform().window_rect(window, rect); }

void follow_window_size(HWND window, RECT* size) {
    const RECT now = linux_platform().frame_size(window);
    if (now.right == size->right && now.bottom == size->bottom &&
        now.left == size->left && now.top == size->top)
        return;
    *size = now;
    // The programs' frame step draws with the viewport as it stands, the
    // same on Windows, where a window never changes size: the new size is
    // set here, where the loop learns of it.
    set_viewport_to(now);
}

int ShowCursor(BOOL show) {
    // Windows keeps a display count: the cursor shows while it is 0 or more.
    static int display_count = 0;
    const bool was_hidden = display_count < 0;
    display_count += show ? 1 : -1;
    const bool hidden = display_count < 0;
    if (hidden != was_hidden) linux_platform().hide_cursor(hidden);
    return display_count;
}

SHORT GetAsyncKeyState(int virtual_key) {
    const uint32_t keysym = keysym_of(virtual_key);
    if (keysym == XKB_KEY_NoSymbol) return 0;
    const LinuxPlatform& platform = linux_platform();
    platform.pump_events();
    KeyState key = platform.key_state(keysym);
    // The desktop asking the window to close is the user's way out, as
    // Escape is.
    if (virtual_key == VK_ESCAPE && platform.close_requested()) key.pressed = true;
    // The top bit says the key is down now, the low bit that it was pressed
    // since the previous poll.
    return static_cast<SHORT>((key.down ? 0x8000 : 0) | (key.pressed ? 1 : 0));
}

int ChoosePixelFormat(HDC device_context, const PIXELFORMATDESCRIPTOR* request) {
    return linux_platform().choose_pixel_format(device_context, *request);
}

BOOL SetPixelFormat(HDC device_context, int format, const PIXELFORMATDESCRIPTOR*) {
    return linux_platform().set_pixel_format(device_context, format);
}

HGLRC wglCreateContext(HDC device_context) {
    return linux_platform().create_context(device_context);
}

BOOL wglMakeCurrent(HDC device_context, HGLRC context) {
    return linux_platform().make_current(device_context, context);
}

PROC wglGetProcAddress(LPCSTR name) { return linux_platform().proc_address(name); }

BOOL SwapBuffers(HDC device_context) {
    const LinuxPlatform& platform = linux_platform();
    const BOOL swapped = platform.swap_buffers(device_context);
    platform.pump_events();
    return swapped;
}

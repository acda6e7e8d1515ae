#pragma once

// A Linux desktop runs either a Wayland compositor or an X server. Which one
// the programs talk to is chosen once, on the first Win32 call (see
// platform_choice.h), and every Win32 name then calls through this record:
// the layer's one table of functions. Each system's operations keep their
// state in one record of that system (WaylandSession, X11Session).
#include <stdint.h>

#include "host/linux/win32_api.h"

// A key as the key poll sees it: down now, and pressed since the last poll.
struct KeyState {
    bool down;
    bool pressed;
};

struct LinuxPlatform {
    HWND (*create_window)(DWORD style, int x, int y, int width, int height);
    HDC (*device_context_of)(HWND window);
    BOOL (*window_rect)(HWND window, RECT* rect);
    void (*hide_cursor)(bool hidden);
    // X11 and xkbcommon give keysyms the same values, so either system
    // takes the keysym the key poll asks for.
    KeyState (*key_state)(uint32_t keysym);
    int (*choose_pixel_format)(HDC device_context, const PIXELFORMATDESCRIPTOR& request);
    BOOL (*set_pixel_format)(HDC device_context, int format);
    HGLRC (*create_context)(HDC device_context);
    BOOL (*make_current)(HDC device_context, HGLRC context);
    PROC (*proc_address)(LPCSTR name);
    BOOL (*swap_buffers)(HDC device_context);
};

#pragma once

// A Linux desktop runs either a Wayland compositor or an X server. Which one
// the programs talk to is chosen once, on the first Win32 call, and every
// Win32 name then calls through this record: the layer's one table of
// functions. Each system's operations keep their own state in one record of
// that system (WaylandSession, X11Session).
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

extern const LinuxPlatform x11_platform;
extern const LinuxPlatform wayland_platform;

// The system chosen at the first call: PLASMA_PLATFORM=wayland or =x11 forces
// one; otherwise Wayland when a compositor with xdg-shell is reachable, else
// X11.
const LinuxPlatform& linux_platform();

// A start-up step of the chosen system could not be done. Over X11, or over
// a Wayland that was forced, the process ends with the message and exit
// code 1; an automatic choice of Wayland starts the program again over X11
// instead, since nothing has been shown yet.
[[noreturn]] void platform_start_up_failure(const char* what_is_missing);

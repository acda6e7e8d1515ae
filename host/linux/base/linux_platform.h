#pragma once

// A Linux desktop runs either a Wayland compositor or an X server. Which one
// the programs talk to is chosen once, at the first Win32 call or by a front
// before it (see platform_choice.h), and every Win32 name then calls through
// this record: the layer's one table of functions. Each system keeps its
// state in one session record (X11Session, WaylandSession).
#include <stdint.h>

#include "user_input.h"
#include "win32_api.h"

struct LinuxPlatform {
    // Opens the display or the compositor and subscribes to the input asked
    // for, and nothing more. False when the system cannot be reached; no
    // other entry may be called then.
    bool (*connect)(InputSubscription input);
    // The failure line of a start-up that found no system to connect to.
    const char* unreachable;
    // Handles whatever the system has sent, without waiting for more: input,
    // the windows' news, the compositor's pings.
    void (*pump_events)();

    HWND (*create_window)(DWORD style, int x, int y, int width, int height);
    HDC (*device_context_of)(HWND window);
    BOOL (*window_rect)(HWND window, RECT* rect);
    // The size in pixels the window's next frame is drawn at: the size the
    // system last gave it, from the events pumped so far, with left and top
    // 0. Where the system leaves resizing the buffers to the client, they are
    // resized to it here, so that nothing is drawn at a size not yet shown.
    RECT (*frame_size)(HWND window);
    void (*hide_cursor)(bool hidden);
    // From the events pumped so far. X11 and xkbcommon give keysyms the same
    // values, so either system takes the keysym the key poll asks for.
    KeyState (*key_state)(uint32_t keysym);
    // Whether the window manager or the compositor has asked the programs'
    // window to close, from the events pumped so far.
    bool (*close_requested)();
    int (*choose_pixel_format)(HDC device_context, const PIXELFORMATDESCRIPTOR& request);
    BOOL (*set_pixel_format)(HDC device_context, int format);
    HGLRC (*create_context)(HDC device_context);
    BOOL (*make_current)(HDC device_context, HGLRC context);
    PROC (*proc_address)(LPCSTR name);
    BOOL (*swap_buffers)(HDC device_context);
};

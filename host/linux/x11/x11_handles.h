#pragma once

// What the Win32 handles stand for over X: a window is an X window, and its
// one device context is that window as a GLX drawable with the pixel format
// chosen for it.
#include <GL/glx.h>
#include <X11/Xlib.h>

#include "win32_api.h"

struct X11DeviceContext {
    Display* display;
    Window drawable;
    VisualID visual;
    GLXFBConfig format;  // null until a format is set
};

struct X11Window {
    Window window;
    X11DeviceContext device_context;
    // As the server last told, once the window is followed (x11_window.h).
    RECT size;  // left and top 0
    bool close_requested;
};

inline X11Window* x11_window_of(HWND window) { return reinterpret_cast<X11Window*>(window); }
inline X11DeviceContext* x11_device_context_of(HDC device_context) {
    return reinterpret_cast<X11DeviceContext*>(device_context);
}
inline HWND handle_of(X11Window* window) { return reinterpret_cast<HWND>(window); }
inline HDC handle_of(X11DeviceContext* device_context) {
    return reinterpret_cast<HDC>(device_context);
}

#pragma once

// What the Win32 handles stand for over X: a window is an X window, and its
// one device context is that window as a GLX drawable with the pixel format
// chosen for it.
#include <GL/glx.h>
#include <X11/Xlib.h>

struct HDC__ {
    Display* display;
    Window drawable;
    VisualID visual;
    GLXFBConfig format;  // null until SetPixelFormat
};

struct HWND__ {
    Window window;
    HDC__ device_context;
};

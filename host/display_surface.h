#pragma once

#include "host/host.h"

// Gives a window a double-buffered OpenGL surface: the one pixel format every
// surface here has, so that a rendering context made on one of them can be
// made current on any other. Inline, so that a program, which calls it once
// through attach_rendering_context, carries it as one piece of code.
inline DisplaySurface prepare_display_surface(HWND window) {
    static const PIXELFORMATDESCRIPTOR request = {
        sizeof(PIXELFORMATDESCRIPTOR),
        1,
        PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER,
        PFD_TYPE_RGBA,
        32,                    // cColorBits
        0, 0, 0, 0, 0, 0,      // no per-channel sizes
        0, 0,                  // no alpha
        0, 0, 0, 0, 0,         // no accumulation buffer
        32,                    // cDepthBits
        0,                     // no stencil
        0,                     // no auxiliary buffers
        PFD_MAIN_PLANE,
        0,
        0,                     // dwLayerMask: main layer
        0,
        0,
    };

    DisplaySurface surface;
    surface.window = window;
    surface.device_context = GetDC(window);
    const int format = ChoosePixelFormat(surface.device_context, &request);
    SetPixelFormat(surface.device_context, format, &request);
    return surface;
}

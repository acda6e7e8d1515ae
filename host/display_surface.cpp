#include "host/host.h"

DisplaySurface prepare_display_surface(HWND window) {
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

DisplaySurface attach_rendering_context(HWND window) {
    const DisplaySurface surface = prepare_display_surface(window);
    wglMakeCurrent(surface.device_context, wglCreateContext(surface.device_context));
    return surface;
}

DisplaySurface open_display_surface() {
    // "edit" is a predefined system class: no class to register and no window
    // procedure of our own. Maximised, the window covers the screen; 1024x768
    // at the origin is only its normal placement, which is never restored.
    const HWND window = CreateWindowExA(0, "edit", nullptr, WS_POPUP | WS_VISIBLE | WS_MAXIMIZE,
                                        0, 0, 1024, 768, nullptr, nullptr, nullptr, nullptr);
    const DisplaySurface surface = attach_rendering_context(window);
    ShowCursor(FALSE);
    return surface;
}

#include "host/display_surface.h"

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

#pragma once

// Pixel formats and desktop OpenGL contexts over EGL for a native window.
// The formats are the display's window-capable OpenGL configurations,
// numbered from 1 in EGL's order. A step that cannot be done is a start-up
// failure (start_up_failure.h).
#include <EGL/egl.h>

#include "win32_api.h"

struct EglDeviceContext {
    EGLDisplay display;
    EGLNativeWindowType window;
    EGLConfig format;    // null until a format is set
    EGLSurface surface;  // made when the format is set
};

// The display of a native one (EGL_PLATFORM_WAYLAND_KHR and the like),
// initialised.
EGLDisplay egl_display_of(EGLenum platform, void* native_display);
int egl_choose_format(const EglDeviceContext& device_context, const PIXELFORMATDESCRIPTOR& request);
bool egl_set_format(EglDeviceContext& device_context, int format);
EGLContext egl_create_context(const EglDeviceContext& device_context);
// Swaps wait for the display's pacing: one frame per refresh. Also checks
// that the context is new enough for the host and its texts.
void egl_make_current(const EglDeviceContext& device_context, EGLContext context);

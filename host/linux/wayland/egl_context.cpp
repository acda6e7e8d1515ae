#include "egl_context.h"

#include <cstddef>
#include <vector>

#include "gl_requirements.h"
#include "start_up_failure.h"
#include "pixel_format_distance.h"

namespace {

int attribute(EGLDisplay display, EGLConfig config, EGLint name) {
    EGLint value = 0;
    eglGetConfigAttrib(display, config, name, &value);
    return value;
}

FormatTraits traits_of(EGLDisplay display, EGLConfig config) {
    const auto get = [&](EGLint name) { return attribute(display, config, name); };
    // Window surfaces in EGL are always double-buffered; there is no
    // accumulation buffer and no auxiliary buffer.
    return {true,
            get(EGL_RED_SIZE),
            get(EGL_GREEN_SIZE),
            get(EGL_BLUE_SIZE),
            get(EGL_ALPHA_SIZE),
            get(EGL_DEPTH_SIZE),
            get(EGL_STENCIL_SIZE),
            0,
            0,
            get(EGL_SAMPLES)};
}

bool can_serve(EGLDisplay display, EGLConfig config) {
    return (attribute(display, config, EGL_SURFACE_TYPE) & EGL_WINDOW_BIT) &&
           (attribute(display, config, EGL_RENDERABLE_TYPE) & EGL_OPENGL_BIT) &&
           attribute(display, config, EGL_COLOR_BUFFER_TYPE) == EGL_RGB_BUFFER;
}

std::vector<EGLConfig> all_formats(EGLDisplay display) {
    EGLint count = 0;
    eglGetConfigs(display, nullptr, 0, &count);
    std::vector<EGLConfig> formats(static_cast<std::size_t>(count));
    eglGetConfigs(display, formats.data(), count, &count);
    formats.resize(static_cast<std::size_t>(count));
    return formats;
}

}  // namespace

EGLDisplay egl_display_of(EGLenum platform, void* native_display) {
    EGLDisplay display = eglGetPlatformDisplay(platform, native_display, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        start_up_failure("cannot initialise EGL on the display");
    // Desktop OpenGL, not OpenGL ES: the host draws in immediate mode.
    if (!eglBindAPI(EGL_OPENGL_API)) start_up_failure("EGL offers no desktop OpenGL");
    return display;
}

int egl_choose_format(const EglDeviceContext& device_context,
                      const PIXELFORMATDESCRIPTOR& request) {
    const std::vector<EGLConfig> formats = all_formats(device_context.display);
    const EGLDisplay display = device_context.display;
    return closest_format(static_cast<int>(formats.size()), request,
                          [&](int index) -> std::optional<FormatTraits> {
                              const EGLConfig format = formats[static_cast<std::size_t>(index)];
                              if (!can_serve(display, format)) return std::nullopt;
                              return traits_of(display, format);
                          });
}

bool egl_set_format(EglDeviceContext& device_context, int format) {
    const std::vector<EGLConfig> formats = all_formats(device_context.display);
    if (format < 1 || static_cast<std::size_t>(format) > formats.size() ||
        !can_serve(device_context.display, formats[static_cast<std::size_t>(format) - 1]))
        return false;
    device_context.format = formats[static_cast<std::size_t>(format) - 1];
    device_context.surface = eglCreateWindowSurface(device_context.display, device_context.format,
                                                    device_context.window, nullptr);
    if (device_context.surface == EGL_NO_SURFACE)
        start_up_failure("cannot make an EGL surface for the window");
    return true;
}

EGLContext egl_create_context(const EglDeviceContext& device_context) {
    if (!device_context.format)
        start_up_failure("no double-buffered RGBA OpenGL format for the display");
    // No version asked for: the newest compatibility context there is,
    // where immediate mode and fixed-function vertices still work.
    EGLContext context =
        eglCreateContext(device_context.display, device_context.format, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) start_up_failure("cannot create an OpenGL context");
    return context;
}

void egl_make_current(const EglDeviceContext& device_context, EGLContext context) {
    if (!eglMakeCurrent(device_context.display, device_context.surface, device_context.surface,
                        context))
        start_up_failure("cannot make the OpenGL context current");
    eglSwapInterval(device_context.display, 1);
    require_gl_versions();
}

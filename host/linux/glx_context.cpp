#include "host/linux/glx_context.h"

#include "host/linux/start_up_failure.h"
#include "host/linux/gl_requirements.h"
#include "host/linux/pixel_format_distance.h"

namespace {

int attribute(Display* display, GLXFBConfig config, int name) {
    int value = 0;
    glXGetFBConfigAttrib(display, config, name, &value);
    return value;
}

FormatTraits traits_of(Display* display, GLXFBConfig config) {
    const auto get = [&](int name) { return attribute(display, config, name); };
    return {get(GLX_DOUBLEBUFFER) != 0,
            get(GLX_RED_SIZE),
            get(GLX_GREEN_SIZE),
            get(GLX_BLUE_SIZE),
            get(GLX_ALPHA_SIZE),
            get(GLX_DEPTH_SIZE),
            get(GLX_STENCIL_SIZE),
            get(GLX_ACCUM_RED_SIZE),
            get(GLX_AUX_BUFFERS),
            get(GLX_SAMPLES)};
}

bool can_serve(Display* display, GLXFBConfig config, const X11DeviceContext& device_context) {
    return (attribute(display, config, GLX_RENDER_TYPE) & GLX_RGBA_BIT) &&
           (attribute(display, config, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) &&
           attribute(display, config, GLX_LEVEL) == 0 && !attribute(display, config, GLX_STEREO) &&
           static_cast<VisualID>(attribute(display, config, GLX_VISUAL_ID)) ==
               device_context.visual;
}

GLXFBConfig* all_formats(Display* display, int* count) {
    int error_base, event_base;
    if (!glXQueryExtension(display, &error_base, &event_base))
        start_up_failure("the X display has no OpenGL support (GLX)");
    return glXGetFBConfigs(display, DefaultScreen(display), count);
}

}  // namespace

int glx_choose_format(const X11DeviceContext& device_context,
                      const PIXELFORMATDESCRIPTOR& request) {
    Display* display = device_context.display;
    int count = 0;
    GLXFBConfig* formats = all_formats(display, &count);
    const int chosen =
        closest_format(count, request, [&](int index) -> std::optional<FormatTraits> {
            if (!can_serve(display, formats[index], device_context)) return std::nullopt;
            return traits_of(display, formats[index]);
        });
    XFree(formats);
    return chosen;
}

bool glx_set_format(X11DeviceContext& device_context, int format) {
    Display* display = device_context.display;
    int count = 0;
    GLXFBConfig* formats = all_formats(display, &count);
    const bool valid = format >= 1 && format <= count &&
                       can_serve(display, formats[format - 1], device_context);
    if (valid) device_context.format = formats[format - 1];
    XFree(formats);
    return valid;
}

GLXContext glx_create_context(const X11DeviceContext& device_context) {
    if (!device_context.format)
        start_up_failure("no double-buffered RGBA OpenGL format for the screen");
    GLXContext context = glXCreateNewContext(device_context.display, device_context.format,
                                             GLX_RGBA_TYPE, nullptr, True);
    if (!context) start_up_failure("cannot create an OpenGL context");
    return context;
}

void glx_make_current(const X11DeviceContext& device_context, GLXContext context) {
    if (!glXMakeCurrent(device_context.display, device_context.drawable, context))
        start_up_failure("cannot make the OpenGL context current");
    require_gl_versions();
}

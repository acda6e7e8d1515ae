/*
 * Maps the Win32 pixel-format calls onto GLX frame-buffer configurations for a device context's
 * display and visual. Format numbers are positions, from 1, in the list glXGetFBConfigs returns
 * for the default screen, so choosing and setting each fetch that list afresh and rely on the same
 * order both times. glx_choose_format passes the traits of each usable configuration to
 * closest_format; glx_set_format stores the one picked in the device context, which
 * glx_create_context needs. Making the context current then checks the GL version.
 */
#include "glx_context.h"

#include <GL/glxext.h>

#include <cstring>

#include "start_up_failure.h"
#include "gl_requirements.h"
#include "pixel_format_distance.h"

namespace {

int attribute(Display* display, GLXFBConfig config, int name) {
    int value = 0;
    // Starts at 0, so the result is 0 if the query does not write it.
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
    // A configuration counts only if it is RGBA, can draw to windows, is on the main plane, is not
    // stereo, and has the window's own visual.
    return (attribute(display, config, GLX_RENDER_TYPE) & GLX_RGBA_BIT) &&
           (attribute(display, config, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) &&
           attribute(display, config, GLX_LEVEL) == 0 && !attribute(display, config, GLX_STEREO) &&
           static_cast<VisualID>(attribute(display, config, GLX_VISUAL_ID)) ==
               device_context.visual;
}

GLXFBConfig* all_formats(Display* display, int* count) {
    int error_base, event_base;
    // Checked first, so a display without GLX stops with a message saying so.
    if (!glXQueryExtension(display, &error_base, &event_base))
        start_up_failure("the X display has no OpenGL support (GLX)");
    return glXGetFBConfigs(display, DefaultScreen(display), count);
}

bool offers_extension(Display* display, const char* name) {
    const char* names = glXQueryExtensionsString(display, DefaultScreen(display));
    const size_t length = std::strlen(name);
    // A bare strstr could match the start of a longer name, such as GLX_EXT_swap_control inside
    // GLX_EXT_swap_control_tear; only a hit bounded by spaces or the string's ends counts, and a
    // null list matches nothing.
    for (const char* at = names ? std::strstr(names, name) : nullptr; at;
         at = std::strstr(at + length, name))
        if ((at == names || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}

template <typename Entry>
Entry glx_entry(const char* name) {
    // Null when the library knows no such function; every caller tests it.
    return reinterpret_cast<Entry>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

}  // namespace

int glx_choose_format(const X11DeviceContext& device_context,
                      const PIXELFORMATDESCRIPTOR& request) {
    Display* display = device_context.display;
    int count = 0;
    GLXFBConfig* formats = all_formats(display, &count);
    const int chosen =
        closest_format(count, request, [&](int index) -> std::optional<FormatTraits> {
            // A configuration that cannot draw into the window gives no traits to compare.
            if (!can_serve(display, formats[index], device_context)) return std::nullopt;
            return traits_of(display, formats[index]);
        });
    // Freed on the one path out; chosen is a number, so nothing points into the freed list.
    XFree(formats);
    return chosen;
}

bool glx_set_format(X11DeviceContext& device_context, int format) {
    Display* display = device_context.display;
    int count = 0;
    GLXFBConfig* formats = all_formats(display, &count);
    // Format 1 is formats[0]: with 40 configurations, 40 is valid and 41 is not; 0, a number past
    // the end or an unusable one leaves the stored format unchanged and returns false.
    const bool valid = format >= 1 && format <= count &&
                       can_serve(display, formats[format - 1], device_context);
    if (valid) device_context.format = formats[format - 1];
    XFree(formats);
    return valid;
}

GLXContext glx_create_context(const X11DeviceContext& device_context) {
    // A null format means no call to glx_set_format has succeeded.
    if (!device_context.format)
        start_up_failure("no double-buffered RGBA OpenGL format for the screen");
    // No context is shared, and direct rendering is asked for with True.
    GLXContext context = glXCreateNewContext(device_context.display, device_context.format,
                                             GLX_RGBA_TYPE, nullptr, True);
    if (!context) start_up_failure("cannot create an OpenGL context");
    return context;
}

void glx_make_current(const X11DeviceContext& device_context, GLXContext context) {
    if (!glXMakeCurrent(device_context.display, device_context.drawable, context))
        start_up_failure("cannot make the OpenGL context current");
    // Comes after glXMakeCurrent because reading GL versions needs a current context.
    require_gl_versions();
}

bool glx_swap_once_per_refresh(const X11DeviceContext& device_context) {
    Display* display = device_context.display;
    // Tried in the order EXT, MESA, SGI; a listed extension whose function cannot be found falls
    // through to the next.
    if (offers_extension(display, "GLX_EXT_swap_control")) {
        // The EXT call sets the interval per drawable and returns nothing, so reaching it is taken
        // as success.
        if (const auto set = glx_entry<PFNGLXSWAPINTERVALEXTPROC>("glXSwapIntervalEXT")) {
            set(display, device_context.drawable, 1);
            return true;
        }
    }
    if (offers_extension(display, "GLX_MESA_swap_control")) {
        if (const auto set = glx_entry<PFNGLXSWAPINTERVALMESAPROC>("glXSwapIntervalMESA"))
            return set(1) == 0;
    }
    if (offers_extension(display, "GLX_SGI_swap_control")) {
        if (const auto set = glx_entry<PFNGLXSWAPINTERVALSGIPROC>("glXSwapIntervalSGI"))
            return set(1) == 0;
    }
    return false;
}

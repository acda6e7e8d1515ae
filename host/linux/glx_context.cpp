// Pixel formats and rendering contexts over GLX. A device context's formats
// are the GLX frame-buffer configurations that can draw into its window's
// visual, numbered from 1 in the server's order.
#include <GL/gl.h>
#include <GL/glx.h>

#include <stdio.h>

#include <climits>
#include <cstdlib>

#include "host/linux/start_up_failure.h"
#include "host/linux/win32_api.h"
#include "host/linux/x11_handles.h"

namespace {

int attribute(Display* display, GLXFBConfig config, int name) {
    int value = 0;
    glXGetFBConfigAttrib(display, config, name, &value);
    return value;
}

// How far a configuration is from the request; lower is closer. Double
// buffering weighs most, then a depth buffer at least as deep as asked
// (or else the deepest there is), then the colour depth, then the fewest
// buffers nobody asked for.
long distance(Display* display, GLXFBConfig config, const PIXELFORMATDESCRIPTOR& request) {
    const bool wants_double = request.dwFlags & PFD_DOUBLEBUFFER;
    const long double_miss = attribute(display, config, GLX_DOUBLEBUFFER) != wants_double;
    const int depth = attribute(display, config, GLX_DEPTH_SIZE);
    const long depth_miss = depth >= request.cDepthBits ? depth - request.cDepthBits
                                                        : 256 + request.cDepthBits - depth;
    const long colour_miss = std::labs(attribute(display, config, GLX_BUFFER_SIZE) -
                                       static_cast<long>(request.cColorBits));
    const long extras = attribute(display, config, GLX_STENCIL_SIZE) +
                        attribute(display, config, GLX_ACCUM_RED_SIZE) +
                        attribute(display, config, GLX_AUX_BUFFERS) +
                        attribute(display, config, GLX_SAMPLES);
    return ((double_miss * 1024 + depth_miss) * 1024 + colour_miss) * 1024 + extras;
}

bool can_serve(Display* display, GLXFBConfig config, const HDC__& device_context) {
    return (attribute(display, config, GLX_RENDER_TYPE) & GLX_RGBA_BIT) &&
           (attribute(display, config, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) &&
           attribute(display, config, GLX_LEVEL) == 0 && !attribute(display, config, GLX_STEREO) &&
           static_cast<VisualID>(attribute(display, config, GLX_VISUAL_ID)) ==
               device_context.visual;
}

GLXFBConfig* all_formats(Display* display, int* count) {
    int error_base, event_base;
    if (!glXQueryExtension(display, &error_base, &event_base))
        fail_start_up("the X display has no OpenGL support (GLX)");
    return glXGetFBConfigs(display, DefaultScreen(display), count);
}

}  // namespace

int ChoosePixelFormat(HDC device_context, const PIXELFORMATDESCRIPTOR* request) {
    Display* display = device_context->display;
    int count = 0;
    GLXFBConfig* formats = all_formats(display, &count);
    int chosen = 0;
    long best = LONG_MAX;
    for (int index = 0; index < count; ++index) {
        if (!can_serve(display, formats[index], *device_context)) continue;
        const long miss = distance(display, formats[index], *request);
        if (miss < best) {
            best = miss;
            chosen = index + 1;
        }
    }
    XFree(formats);
    return chosen;
}

BOOL SetPixelFormat(HDC device_context, int format, const PIXELFORMATDESCRIPTOR*) {
    Display* display = device_context->display;
    int count = 0;
    GLXFBConfig* formats = all_formats(display, &count);
    const bool valid = format >= 1 && format <= count &&
                       can_serve(display, formats[format - 1], *device_context);
    if (valid) device_context->format = formats[format - 1];
    XFree(formats);
    return valid ? TRUE : FALSE;
}

HGLRC wglCreateContext(HDC device_context) {
    if (!device_context->format)
        fail_start_up("no double-buffered RGBA OpenGL format for the screen");
    GLXContext context = glXCreateNewContext(device_context->display, device_context->format,
                                             GLX_RGBA_TYPE, nullptr, True);
    if (!context) fail_start_up("cannot create an OpenGL context");
    return reinterpret_cast<HGLRC>(context);
}

BOOL wglMakeCurrent(HDC device_context, HGLRC context) {
    if (!glXMakeCurrent(device_context->display, device_context->drawable,
                        reinterpret_cast<GLXContext>(context)))
        fail_start_up("cannot make the OpenGL context current");
    // GLX hands out an address for any name, so the context's version is
    // what tells whether the OpenGL 2.0 entry points are really there.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (!version || sscanf(version, "%d.%d", &major, &minor) != 2 || major < 2)
        fail_start_up("OpenGL 2.0 or later is required");
    return TRUE;
}

PROC wglGetProcAddress(LPCSTR name) {
    return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
}

BOOL SwapBuffers(HDC device_context) {
    glXSwapBuffers(device_context->display, device_context->drawable);
    return TRUE;
}

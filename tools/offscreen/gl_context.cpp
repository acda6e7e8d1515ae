/*
 * Opens an EGL display on Mesa's surfaceless platform, binds the desktop OpenGL API, and makes a
 * context with no config current with no surfaces, so drawing goes only to framebuffer objects.
 * The destructor undoes those steps in reverse order. fail() turns the thread's last EGL error
 * into a ContextError. renderer() and version() read the strings of the current context.
 */
#include "tools/offscreen/gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <string>

#include "tools/offscreen/errors.h"
#include "tools/offscreen/gl_headers.h"

namespace offscreen {
namespace {

// eglGetError reports only the latest EGL failure on this thread, so fail() must be called right
// after the call that failed, before any other EGL call.
[[noreturn]] void fail(const char* call) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    throw ContextError(std::string("offscreen OpenGL context: ") + call + " failed (EGL error " +
                       code + ")");
}

EGLDisplay open_surfaceless_display() {
    // The platform display is an extension entry point, so it is looked up.
    const auto get_platform_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The pointer is null when the EGL library does not offer the extension.
    if (!get_platform_display) fail("eglGetProcAddress(\"eglGetPlatformDisplayEXT\")");
    EGLDisplay display =
        get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) fail("eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA)");
    if (!eglInitialize(display, nullptr, nullptr)) fail("eglInitialize");
    return display;
}

}  // namespace

// If opening the display throws, no context exists yet and nothing needs undoing.
GlContext::GlContext() : display_(open_surfaceless_display()), context_(EGL_NO_CONTEXT) {
    EGLDisplay display = display_;
    // The destructor does not run when the constructor throws, so this block frees what was made:
    // the context only if it exists, and the display in every case.
    try {
        if (!eglBindAPI(EGL_OPENGL_API)) fail("eglBindAPI(EGL_OPENGL_API)");
        // No version or profile attributes: the driver's newest compatibility
        // context, which keeps immediate mode and fixed-function vertex
        // processing, as the programs' contexts do.
        context_ = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
        if (context_ == EGL_NO_CONTEXT) fail("eglCreateContext");
        if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context_))
            fail("eglMakeCurrent");
    } catch (...) {
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display, context_);
        eglTerminate(display);
        throw;
    }
}

GlContext::~GlContext() {
    // The context is released from the thread before it is destroyed, so that its destruction is
    // not left pending while it is still current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    eglTerminate(display_);
}

std::string GlContext::renderer() const {
    return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

std::string GlContext::version() const {
    return reinterpret_cast<const char*>(glGetString(GL_VERSION));
}

}  // namespace offscreen

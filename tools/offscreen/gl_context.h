#pragma once

#include <string>

namespace offscreen {

// A desktop OpenGL compatibility context with no window: EGL on Mesa's
// surfaceless platform. The constructor makes it current on the calling
// thread and the destructor releases it; everything else in this library
// draws in the context that is current, so keep this object alive (and on
// its thread) for as long as programs, targets and renderers made in it.
// Throws ContextError when no such context can be had.
class GlContext {
public:
    GlContext();
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // The driver's own description, e.g. for a test log.
    std::string renderer() const;  // GL_RENDERER
    std::string version() const;   // GL_VERSION

private:
    void* display_;  // EGLDisplay
    void* context_;  // EGLContext
};

}  // namespace offscreen

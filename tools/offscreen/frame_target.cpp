/*
 * Builds a framebuffer object whose only attachment is one RGBA8 renderbuffer, checks that the
 * driver accepts it as complete, and frees both objects when that check fails or the target is
 * destroyed. The constructor leaves the new framebuffer bound; bind() binds it again later and
 * sets the viewport to its whole size. All calls assume the context is current.
 */
#include "tools/offscreen/frame_target.h"

#include <cstdio>
#include <string>

#include "tools/offscreen/errors.h"
#include "tools/offscreen/gl_headers.h"

namespace offscreen {

FrameTarget::FrameTarget(const GlContext&, int width, int height)
    : width_(width), height_(height) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    // A size is refused before any object is made, so nothing needs freeing: with a largest side
    // of 16384, a width of 20000 throws at once.
    if (width < 1 || height < 1 || width > largest || height > largest) {
        throw ContextError("offscreen frame of " + std::to_string(width) + " by " +
                           std::to_string(height) + " pixels: each side must be 1 to " +
                           std::to_string(largest));
    }
    glGenRenderbuffers(1, &colour_buffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_buffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              colour_buffer_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // The destructor does not run for a constructor that throws, so both objects are freed
        // here; release() also unbinds the framebuffer so that no deleted name stays bound.
        release();
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", status);
        throw ContextError(std::string("offscreen framebuffer is incomplete (status ") + code +
                           ")");
    }
}

FrameTarget::~FrameTarget() { release(); }

void FrameTarget::release() {
    // Unbinding comes first; in release(), deleting the name 0 of an object never made is ignored
    // by OpenGL.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colour_buffer_);
    framebuffer_ = 0;
    colour_buffer_ = 0;
}

void FrameTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

}  // namespace offscreen

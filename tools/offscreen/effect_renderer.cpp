#include "tools/offscreen/effect_renderer.h"

#include <cstdio>
#include <string>

#include "tools/offscreen/errors.h"
#include "tools/offscreen/gl_headers.h"

namespace offscreen {

EffectRenderer::EffectRenderer(const GlContext& context, const EffectProgram& program,
                               int width, int height)
    : program_(program),
      target_(context, width, height),
      location_a_(program.uniform_location("a")),
      location_b_(program.uniform_location("b")),
      location_c_(program.uniform_location("c")) {}

Frame EffectRenderer::render(float a) {
    Frame frame;
    render_into(a, frame);
    return frame;
}

void EffectRenderer::draw(float a) {
    static const GLfloat quad[4][2] = {{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}};

    target_.bind();
    // A fresh context already has these; set anyway, since other code may
    // share the context and the quad must fall exactly on the viewport.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);

    glUseProgram(program_.name());
    // An inactive uniform has location -1, which glUniform1f ignores, as in
    // the programs.
    glUniform1f(location_b_, static_cast<GLfloat>(target_.width()));
    glUniform1f(location_c_, static_cast<GLfloat>(target_.height()));
    glUniform1f(location_a_, a);
    glBegin(GL_QUADS);
    for (const auto& corner : quad) glVertex2fv(corner);
    glEnd();
}

void EffectRenderer::render_into(float a, Frame& frame) {
    draw(a);
    frame.width = target_.width();
    frame.height = target_.height();
    frame.rgba.resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
    glUseProgram(0);

    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", error);
        throw ContextError(std::string("OpenGL error ") + code + " while drawing an offscreen frame");
    }
}

}  // namespace offscreen

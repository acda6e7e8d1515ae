#include "tools/offscreen/effect_renderer.h"

#include <cstdio>
#include <string>

#include "host/effect_quad.h"
#include "tools/offscreen/errors.h"
#include "tools/offscreen/gl_headers.h"

namespace offscreen {

EffectRenderer::EffectRenderer(const GlContext& context, const EffectProgram& program,
                               int width, int height)
    : program_(program), target_(context, width, height) {}

Frame EffectRenderer::render(float a) {
    Frame frame;
    render_into(a, frame);
    return frame;
}

void EffectRenderer::draw(float a) {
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

    const ShaderProgram& shader = program_.shader();
    glUseProgram(shader.program);
    // A single frame: its effect time goes first, then the programs' own
    // frame step. An inactive uniform has location -1, which glUniform1f
    // ignores, as in the programs.
    shader.glUniform1f(shader.location_a, a);
    draw_effect_quad(shader, static_cast<GLfloat>(target_.width()),
                     static_cast<GLfloat>(target_.height()));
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

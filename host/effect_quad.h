#pragma once

#include "host/shader_program.h"

// One quadrilateral over the whole viewport, counter-clockwise.
inline constexpr GLfloat quad[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};

// Draws one frame of the effect in the program in use: sends b and c, the
// surface's width and height in pixels, then draws the quad, so that the text
// runs once for every pixel. The effect time a is the caller's to send: a
// window's frame loop sends it after the quad, for the next frame; a single
// frame drawn offscreen sends it before.
inline void draw_effect_quad(const ShaderProgram& shader, GLfloat width, GLfloat height) {
    shader.glUniform1f(shader.location_b, width);
    shader.glUniform1f(shader.location_c, height);
    glBegin(GL_QUADS);
    glVertex2fv(quad[0]);
    glVertex2fv(quad[1]);
    glVertex2fv(quad[2]);
    glVertex2fv(quad[3]);
    glEnd();
}

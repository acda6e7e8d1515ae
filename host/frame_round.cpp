// The frame step in two halves, for a round of frames on several surfaces
// that share one effect clock (host.h).
#include "host/effect_quad.h"
#include "host/host.h"

void render_frame_at_sent_time(const ShaderProgram& shader, const RECT& size) {
    draw_effect_quad(shader, static_cast<GLfloat>(size.right), static_cast<GLfloat>(size.bottom));
}

void send_next_effect_time(const ShaderProgram& shader, EffectClock& clock, int16_t speed_factor) {
    advance(clock, speed_factor);
    shader.glUniform1f(shader.location_a, clock.effect_time);
}

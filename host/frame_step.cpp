// The frame step that the programs' loop and the savers' loops share. Apart
// from the loop itself, so that a front with a loop of its own carries
// nothing of the programs' window rectangle or key poll.
#include "host/frame_step.h"
#include "host/gl_entry.h"

void render_frame(const ShaderProgram& shader, EffectClock& clock, int16_t speed_factor,
                  const RECT& size) {
    render_frame_at_sent_time(shader, size);
    send_next_effect_time(shader, clock, speed_factor);
}

void draw_frame(const DisplaySurface& surface, const ShaderProgram& shader, EffectClock& clock,
                int16_t speed_factor, const RECT& size) {
    render_frame(shader, clock, speed_factor, size);
    SwapBuffers(surface.device_context);
}

EffectClock start_frames(const ShaderProgram& shader) {
    EffectClock clock = {0, 0, 0, 0.0f};
    start(clock);
    gl_entry<PFNGLUSEPROGRAMPROC>("glUseProgram")(shader.program);
    return clock;
}

void release_shader_program(const ShaderProgram& shader) {
    gl_entry<PFNGLDELETESHADERPROC>("glDeleteShader")(shader.fragment_shader);
    gl_entry<PFNGLDELETEPROGRAMPROC>("glDeleteProgram")(shader.program);
}

#include "host/effect_quad.h"
#include "host/gl_entry.h"
#include "host/host.h"

void draw_frame(const DisplaySurface& surface, const ShaderProgram& shader, EffectClock& clock,
                int16_t speed_factor, const RECT& size) {
    draw_effect_quad(shader, static_cast<GLfloat>(size.right), static_cast<GLfloat>(size.bottom));
    // The new time reaches the next frame's draw: each frame shows the time of
    // the one before, and the first frame shows a = 0.
    advance(clock, speed_factor);
    shader.glUniform1f(shader.location_a, clock.effect_time);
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

void run_frame_loop(const DisplaySurface& surface, const ShaderProgram& shader,
                    int16_t speed_factor) {
    EffectClock clock = start_frames(shader);
    // The window sits at the screen origin, so its right and bottom edges are
    // the drawable's width and height. Read once: the window never changes.
    RECT window_rect;
    GetWindowRect(surface.window, &window_rect);

    do {
        draw_frame(surface, shader, clock, speed_factor, window_rect);
    } while (GetAsyncKeyState(VK_ESCAPE) == 0);

    release_shader_program(shader);
    ExitProcess(0);
}

void run_host(const EffectRecord& record) {
    const DisplaySurface surface = open_display_surface();
    const ShaderProgram shader = build_shader_program(record.source_text);
    run_frame_loop(surface, shader, record.speed_factor);
}

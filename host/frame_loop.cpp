#include "host/gl_entry.h"
#include "host/host.h"
#ifndef _WIN32
#include "host/follow_window_size.h"
#endif

void run_frame_loop(const DisplaySurface& surface, const ShaderProgram& shader,
                    int16_t speed_factor) {
    EffectClock clock = start_frames(shader);
    // The window sits at the screen origin, so its right and bottom edges are
    // the drawable's width and height. Read once: on Windows the window never
    // changes.
    RECT window_rect;
    GetWindowRect(surface.window, &window_rect);

    do {
#ifndef _WIN32
        // Linux only: the desktop may have resized or rescaled the window.
        follow_window_size(surface.window, &window_rect);
#endif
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

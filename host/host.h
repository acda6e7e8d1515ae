#pragma once

#include "effects/effect_record.h"
#include "host/platform.h"
#include "host/shader_program.h"

// The full-screen window with a double-buffered OpenGL surface whose
// rendering context is current on the calling thread.
struct DisplaySurface {
    HWND window;
    HDC device_context;
};

// Wall-clock time turned into effect time. effect_time starts at 0 and is
// never reset; each advance adds the elapsed counter ticks scaled by the
// program's speed factor.
struct EffectClock {
    LONGLONG frequency;
    LONGLONG previous_count;
    LONGLONG current_count;
    float effect_time;
};

// prepare_display_surface (host/display_surface.h), then a new rendering
// context on it made current.
DisplaySurface attach_rendering_context(HWND window);
DisplaySurface open_display_surface();
void start(EffectClock& clock);
void advance(EffectClock& clock, int16_t speed_factor);
// Before the first frame: the clock started and the program in use.
EffectClock start_frames(const ShaderProgram& shader);
// After the last frame: the shader and program objects deleted.
void release_shader_program(const ShaderProgram& shader);
// One frame before its swap: sends b and c (the right and bottom edges of
// size, whose left and top are 0), draws the quad, advances the clock and
// sends the new a. A front that draws over the picture does so after this.
// Its two halves, for fronts that draw several surfaces, are in
// host/frame_step.h.
void render_frame(const ShaderProgram& shader, EffectClock& clock, int16_t speed_factor,
                  const RECT& size);
// One whole frame: render_frame, then the swap that presents it.
void draw_frame(const DisplaySurface& surface, const ShaderProgram& shader, EffectClock& clock,
                int16_t speed_factor, const RECT& size);
[[noreturn]] void run_frame_loop(const DisplaySurface& surface, const ShaderProgram& shader,
                                 int16_t speed_factor);

// The one entry every program calls with its record. Never returns: the
// process ends with exit code 0 once Escape is seen.
[[noreturn]] void run_host(const EffectRecord& record);

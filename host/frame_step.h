#pragma once

#include "host/effect_quad.h"
#include "host/host.h"
#include "host/surface_viewport.h"

// The frame step in its two halves. A round of frames on several surfaces
// that show the same moment, as a saver with one surface per screen draws
// them: each surface's frame is render_frame_at_sent_time (b and c of its
// size, then the quad, at the effect time already sent), and once all of
// them are drawn, send_next_effect_time advances the clock once for the
// whole round and sends the new a. render_frame is the two at once for a
// single surface. Inline, so that render_frame is one piece of code in the
// executables.
inline void render_frame_at_sent_time(const ShaderProgram& shader, const RECT& size) {
    draw_effect_quad(shader, static_cast<GLfloat>(size.right), static_cast<GLfloat>(size.bottom));
}

// render_frame_at_sent_time into a surface of this size, whatever size the
// context drew at before: the viewport set over the whole surface first. For
// the fronts whose surfaces change size between frames or share one context.
// The programs' window keeps the viewport it was made with (on Linux
// follow_window_size sets it anew when the desktop resizes the window), so
// their frame step makes no such call.
inline void render_frame_into(const ShaderProgram& shader, const RECT& size) {
    set_viewport_to(size);
    render_frame_at_sent_time(shader, size);
}

inline void send_next_effect_time(const ShaderProgram& shader, EffectClock& clock,
                                  int16_t speed_factor) {
    // The new time reaches the next frame's draw: each frame shows the time of
    // the one before, and the first frame shows a = 0.
    advance(clock, speed_factor);
    shader.glUniform1f(shader.location_a, clock.effect_time);
}

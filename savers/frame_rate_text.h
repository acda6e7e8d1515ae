#pragma once

// The frame rate, drawn with OpenGL into every frame before its swap: light
// text on a dark box in the top left corner, in a small bitmap font of its
// own (digits, '.', ' ', 'f', 'p' and 's'), larger in larger windows.
#include <chrono>

#include "host/platform.h"

struct FrameRateText {
    std::chrono::steady_clock::time_point since;
    int frames = -1;  // frames since `since`; -1 before the first
    bool whole_second_seen = false;
    char text[16] = "";
};

// Counts the frame being drawn and draws the rate into it: a box and the
// text, drawn with no program in use, after which the effect's program is
// back in use; the current colour is kept. The text shows the rate over the
// last whole second, and the rate so far until a whole second has passed.
// size is the viewport's, with left and top 0.
void count_and_draw_frame_rate(FrameRateText& rate, const RECT& size, GLuint effect_program);

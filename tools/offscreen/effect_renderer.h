#pragma once

#include "tools/offscreen/effect_program.h"
#include "tools/offscreen/frame.h"
#include "tools/offscreen/frame_target.h"

namespace offscreen {

// Draws an effect program over a surface of width by height pixels with the
// programs' own frame step: a set to the effect time, then b and c to the
// width and height and one quad with the corners (-1,-1), (1,-1), (1,1),
// (-1,1) in immediate mode under identity matrices, so that the text runs
// once for every pixel. The program, and the context both were made in,
// must outlive the renderer.
class EffectRenderer {
public:
    EffectRenderer(const GlContext& context, const EffectProgram& program, int width,
                   int height);

    // Draws the frame at effect time a and reads it back (rows bottom-up).
    Frame render(float a);

    // The same into an existing frame, reusing its storage across frames.
    void render_into(float a, Frame& frame);

    // Only draws the frame at effect time a, leaving the program in use and
    // reading nothing back; the driver may still be drawing when it returns.
    void draw(float a);

private:
    const EffectProgram& program_;
    FrameTarget target_;
};

}  // namespace offscreen

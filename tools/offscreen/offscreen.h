#pragma once

// Offscreen rendering of effect texts with the real OpenGL driver:
//
//     offscreen::GlContext context;                      // EGL, no window
//     offscreen::EffectProgram program(context, text);   // throws ShaderBuildError
//     offscreen::EffectRenderer renderer(context, program, 1024, 768);
//     offscreen::Frame frame = renderer.render(100.f);   // rows bottom-up
#include "tools/offscreen/effect_program.h"
#include "tools/offscreen/effect_renderer.h"
#include "tools/offscreen/errors.h"
#include "tools/offscreen/frame.h"
#include "tools/offscreen/frame_target.h"
#include "tools/offscreen/gl_context.h"

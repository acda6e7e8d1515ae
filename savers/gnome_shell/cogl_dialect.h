#pragma once

#include <string>

#include "tools/web/shading_dialect.h"

// The effect texts as the GNOME Shell extension draws them: each the
// declarations of a Cogl fragment snippet that replaces the whole of a
// pipeline's fragment stage. Cogl compiles them in a shading language older
// than 1.30 (no uint, no implicit conversion of an int to a float), after a
// version line and declarations of its own, so with no version line of the
// text's; the text's main becomes plasma_effect, which the snippet's
// replacing code calls, and its colour goes to cogl_color_out, Cogl's name
// for the fragment's colour in every version.
//
// The pixel's window coordinates are taken from the framebuffer the Shell
// draws the actor into, which may be the monitor's own (rows upward, as in
// a window) or a picture of it drawn offscreen first (rows downward), and
// may hold more than the actor; the actor may also be drawn smaller than
// its picture, as the overview's workspace previews show a monitor's
// background. Four uniforms, set by the extension for each actor, turn
// gl_FragCoord into the window coordinates of the centre of the picture's
// pixel that the framebuffer's pixel shows:
//   x = floor((gl_FragCoord.x - plasma_left) * plasma_scale) + 0.5
//   y = floor((plasma_base + plasma_upward * gl_FragCoord.y) * plasma_scale) + 0.5,
//   plasma_upward = 1 or -1, plasma_scale = the picture's pixels a
//   framebuffer pixel spans.
// On the desktop the scale is exactly 1 and the others whole numbers of
// pixels, so both give gl_FragCoord's own pixel centres there, exactly. Drawn
// smaller, each pixel shows one of the picture's own pixels, as the model
// draws it, rather than a point between them that no pixel of the picture
// holds.
//
// Of the rewrites that keep the picture exact under the language's licences
// it takes those in plain floats (a quotient by a power of two as a product
// with its reciprocal, plasma_mod, two exact products for a*7.); with no
// uint for the integer quotient, the other quotients stay as written.
namespace cogl_dialect {

inline constexpr const char* left_uniform = "plasma_left";
inline constexpr const char* base_uniform = "plasma_base";
inline constexpr const char* upward_uniform = "plasma_upward";
inline constexpr const char* scale_uniform = "plasma_scale";

// The text's function, and the snippet's code in place of Cogl's fragment
// stage: the effect's colour, opaque. The texts leave alpha at the dither
// level (0.9 to 1.25), which a window ignores; Cogl blends by it, and an
// opaque colour blends to exactly itself over whatever lies beneath.
inline constexpr const char* entry_point = "plasma_effect";
inline constexpr const char* snippet_replace = "plasma_effect();\ncogl_color_out.a = 1.0;\n";

const glsl_es::ShadingDialect& dialect();

}  // namespace cogl_dialect

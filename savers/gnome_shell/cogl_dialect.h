#pragma once

#include <string>

#include "tools/web/shading_dialect.h"

// The effect texts as Cogl compiles a Clutter.ShaderEffect's fragment text
// inside GNOME Shell: in a shading language older than 1.30 (no uint, no
// implicit conversion of an int to a float), after a version line and
// declarations of Cogl's own, so with no version line of the text's.
//
// The pixel's window coordinates are taken from the framebuffer the Shell
// draws the actor into, which may be the monitor's own (rows upward, as in
// a window) or a picture of it drawn offscreen first (rows downward), and
// may hold more than the actor. Three uniforms, set by the extension for
// each actor, turn gl_FragCoord into the actor's own window coordinates:
//   x = gl_FragCoord.x - plasma_left
//   y = plasma_base + plasma_upward * gl_FragCoord.y, plasma_upward = 1 or -1
// Both are exact for the whole numbers of pixels the extension passes.
//
// Of the rewrites that keep the picture exact under the language's licences
// it takes those in plain floats (a quotient by a power of two as a product
// with its reciprocal, plasma_mod, two exact products for a*7.); with no
// uint for the integer quotient, the other quotients stay as written.
namespace cogl_dialect {

inline constexpr const char* left_uniform = "plasma_left";
inline constexpr const char* base_uniform = "plasma_base";
inline constexpr const char* upward_uniform = "plasma_upward";

const glsl_es::ShadingDialect& dialect();

}  // namespace cogl_dialect

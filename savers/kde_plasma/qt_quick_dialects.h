#pragma once

#include <string>

#include "tools/web/shading_dialect.h"

// The effect texts as a Qt Quick ShaderEffect takes them, in the two forms
// Plasma's wallpapers run under: Qt 5's, GLSL text compiled by the driver
// (version 1.30, the texts' own), and Qt 6's, the Vulkan-style GLSL 4.40
// that Qt's shader baker compiles into a .qsb file at build time, with no
// uniforms outside the one block at binding 0 that starts with Qt's own
// qt_Matrix and qt_Opacity.
//
// The pixel's window coordinates come from the texture coordinate that the
// vertex stage passes on, qt_TexCoord0, which runs from (0,0) at the item's
// top-left corner to (1,1) at its bottom-right whatever the framebuffer's
// rows do (a window's run upward under OpenGL, a layer's may not), times the
// picture's size in pixels, plasma_width by plasma_height:
//   x = floor(qt_TexCoord0.x * plasma_width) + 0.5
//   y = plasma_height - floor(qt_TexCoord0.y * plasma_height) - 0.5
// On the desktop the item fills the screen at its own pixels, so each pixel
// gets its own centre exactly; drawn smaller, each pixel shows the picture's
// pixel under its centre, as the model draws that pixel.
//
// The colour is written clamped to 0..1: under Plasma the picture may be
// drawn into a framebuffer that does not clamp it (seen with Plasma 5.27 on
// Mesa's software renderer, where a colour above 1 showed wrapped around).
//
// Of the rewrites that keep the picture exact it takes those in plain floats
// (exact_division.h's plasma_mod, a quotient by a power of two as a product
// with its reciprocal, two exact products for a*7.): the driver's own
// divisions, sin and cos are the desktop programs' too.
namespace qt_quick_dialects {

inline constexpr const char* width_uniform = "plasma_width";
inline constexpr const char* height_uniform = "plasma_height";

// Qt 5: the fragment text, and the vertex text that goes with it (version
// 1.30 too, so that both stages speak the same language), which passes the
// texture coordinate on under the attribute names Qt 5 binds.
const glsl_es::ShadingDialect& qt5_dialect();
std::string qt5_vertex_text();

// Qt 6: the fragment text in Vulkan-style GLSL, and the vertex text that
// goes with it. Baked with the same targets as the fragment texts, it makes
// Qt pick the same language version for both stages (Qt's built-in vertex
// stage has no version that a text with uint links with under OpenGL ES).
const glsl_es::ShadingDialect& qt6_dialect();
std::string qt6_vertex_text();

}  // namespace qt_quick_dialects

#pragma once

#include <stdexcept>
#include <string>

#include "tools/web/shading_dialect.h"

// The effect texts rewritten for WebGL 2, whose shading language is GLSL ES
// 3.00: the version line becomes "#version 300 es" with high precision for
// floats and integers, gl_FragColor becomes a declared output, and every
// place where an int meets a float (which the texts' language converts
// implicitly and ES does not) gets an explicit conversion: an integer
// literal becomes the same float literal, any other int expression is
// wrapped in float(); sin, cos and tan become our own functions, exact to
// about the last bit, which WebGL's built-ins are not (exact_trigonometry.h).
// The rewrite follows the declared type of each name and
// the type of each expression, so integer and unsigned arithmetic stays as
// written.
//
// Only the constructs the effect texts use are understood; anything else
// throws rather than producing a text that might mean something different.
namespace glsl_es {

class TranslationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The output variable that stands for gl_FragColor. Like every name the
// translation adds, it starts with plasma_, which the texts may not use.
inline constexpr const char* colour_output = "plasma_colour";

// text: a complete effect text starting with its version line.
std::string translate(const std::string& text);

// The same reading of the text written in another dialect (WebGL 2's is
// the one above).
std::string translate(const std::string& text, const ShadingDialect& dialect);

}  // namespace glsl_es

#pragma once

#include <stdexcept>
#include <string>
#include <vector>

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
// GLSL ES lets a compiler divide by multiplying with the reciprocal and fuse
// a product with the addition that takes it. Where a picture follows an
// operation's rounding bit for bit, the operation is written so that neither
// can change it:
//   - a float quotient the same for every pixel (of uniforms, constants and
//     literals only) becomes a uniform of its own, plasma_frame0, 1, ...,
//     which the page's script computes once a frame, correctly rounded
//     (FrameValue below), or x*2^-k for a divisor of 2^k;
//   - a float quotient that floor, mod's first argument or a conversion to
//     int or uint reads becomes plasma_quotient(x,y), a correctly rounded
//     division in integers (exact_division.h), or x*2^-k for a divisor of
//     2^k;
//   - mod(x,y) by a power of two y becomes plasma_mod(x,y,1/y), the same
//     x-y*floor(x/y) with the exact reciprocal;
//   - a uniform times a literal of two bits, 2^j+2^k or 2^j-2^k, becomes the
//     sum or difference of two exact products (a*7. is (a*8.0-a)).
// A mod by other than a power of two, whose own division would round, and a
// uniform times any other value stop the translation. Another dialect takes
// the rewrites its record names (shading_dialect.h).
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

// The dialect of the web pages, WebGL 2's.
const ShadingDialect& webgl2_dialect();

// A uniform of the translated text whose value is the same for every pixel:
// script is a JavaScript expression of u, an object of the text's uniforms
// as single-precision numbers (u.a, u.b, u.c), that computes the value as
// the text's own arithmetic would, each operation correctly rounded to
// single precision (Math.fround of the double result: a double sum,
// difference, product or quotient of two single-precision numbers rounded
// once is the correctly rounded single-precision one).
struct FrameValue {
    std::string name;
    std::string script;
};

struct Translation {
    std::string text;
    // The uniforms the front sets each frame, in the order they were met;
    // empty unless the dialect asks for them.
    std::vector<FrameValue> frame_values;
};

// text: a complete effect text starting with its version line.
Translation translate(const std::string& text);

// The same reading of the text written in another dialect (WebGL 2's is
// the one above).
Translation translate(const std::string& text, const ShadingDialect& dialect);

}  // namespace glsl_es

#pragma once

#include <string>

// A target language for the effect texts' translation, as far as targets
// differ. Every target gets the same reading of the texts by their types
// and an explicit conversion wherever an int meets a float (which the texts'
// language converts implicitly and older or stricter ones do not); a
// dialect says what else is written differently.
namespace glsl_es {

// Which of the rewrites that keep a picture bit for bit under the
// language's licences (glsl_es_translation.h) a target takes.
enum class ExactRewrites {
    // Those plain float arithmetic can write in any version of the language:
    // a quotient by a power of two as a product with its exact reciprocal,
    // mod by a power of two as plasma_mod (exact_division.h), a uniform
    // times a number of two bits as two exact products; any other quotient,
    // remainder or product as written.
    float_forms,
    // Also every other quotient the picture follows as plasma_quotient, a
    // division in unsigned integers (uint and floatBitsToUint); a text with
    // an operation it cannot make exact stops the translation.
    all,
};

struct ShadingDialect {
    // What replaces the texts' version line: declarations the target needs
    // before the texts' own, and the functions the names below call.
    std::string prologue;
    // The name written for gl_FragColor.
    std::string colour_output;
    // The expression written for gl_FragCoord, a vec4 of the pixel centre's
    // window coordinates (origin at the lower-left corner) as the texts
    // expect them.
    std::string fragment_coordinate;
    // Whether sin, cos and tan call the prologue's plasma_ functions
    // instead of the target's built-ins.
    bool own_trigonometry;
    // For a language older than the uint type: uint variables, conversions
    // and literals are written as int ones. The texts' unsigned values are
    // palette indices and their divisions of non-negative values, which an
    // int holds and divides the same.
    bool unsigned_as_int;
    // Which exact rewrites the target takes; the prologue defines the
    // functions they call (exact_division.h).
    ExactRewrites exact_rewrites;
    // Whether a float quotient that is the same for every pixel becomes a
    // uniform that the front computes once a frame, correctly rounded, from
    // the script the translation gives for it (FrameValue in
    // glsl_es_translation.h), instead of an exact quotient every pixel works
    // out again.
    bool frame_values = false;
    // Whether an unsigned quotient by a constant is written as
    // plasma_divided (exact_division.h), in floats and products, for
    // renderers that divide integers one pixel at a time.
    bool unsigned_quotients_in_floats = false;
    // The name written for the texts' main: another one where the target
    // calls the text's function from a main of its own.
    std::string entry_point = "main";
    // For a language that has no uniforms outside a block (the Vulkan-style
    // GLSL that Qt 6 bakes): the opening of the one uniform block, with the
    // target's own members, that the texts' uniforms join as members; the
    // translation closes it after the last of them, which must all come
    // before any other declaration. Empty: the uniforms stay as written.
    std::string uniform_block = {};
    // Whether the colour is written clamped to 0..1, as a fixed-point
    // framebuffer stores it: for a target that may draw into one that does
    // not clamp (a floating-point one), where a text's colours above 1 (its
    // dither level is 1.2) would reach the screen unclamped.
    bool clamped_colour = false;
};

}  // namespace glsl_es

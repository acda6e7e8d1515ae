#pragma once

#include <cstdint>

// A CPU model of the five programs' effect texts, in single precision, step
// for step: the field stage of each effect and the shared colouring stage.
// It is the oracle the tests hold the GPU texts against, and what the tools
// use to reason about a picture without a GPU.
namespace effect_model {

enum class Program { ripple, ripple2, swirl, swirl2, arcs };

struct Colour {
    float r, g, b, a;
};

// Everything the text computes for one pixel.
struct Pixel {
    float raw_value;     // the field stage's result (may be negative or not a number)
    float p;             // distance from the centre point, virtual units
    float q;             // virtual y divided by p
    uint32_t index;      // quantised index 0..255 (negative and NaN raw values give 0)
    float folded_index;  // 0..128
    float dither_level;  // d of the checker
    Colour palette;      // s, before the dither level
    Colour written;      // palette times dither level, before the colour buffer clamps it
};

// x, y: the pixel centre in window coordinates (origin lower left, centres at
// half-integers); a: effect time; b, c: surface width and height in pixels.
Pixel evaluate(Program program, float x, float y, float a, float b, float c);

// What an 8-bit-per-channel colour buffer stores for a written colour: each
// component clamped to 0..1 and rounded to the nearest of 256 levels.
void to_rgba8(const Colour& written, uint8_t rgba[4]);

}  // namespace effect_model

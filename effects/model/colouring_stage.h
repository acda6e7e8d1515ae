#pragma once

#include <cstdint>

#include "effects/model/effect_model.h"
#include "effects/model/quantisation.h"

// The stage every effect shares after its field: quantise and fold the raw
// value, pick the scrolling checker's dither level, look the folded index up
// in the palette and scale the colour by the dither level.
namespace effect_model {

struct DitherChecker {
    float y_speed;      // pixels per unit of effect time the rows move down (columns move 8)
    float cell_x;       // pixels per horizontal bit change
    float cell_y;       // pixels per vertical bit change
    float level_mixed;  // when exactly one bit is set
    float level_same;   // when both bits are equal
};

// One channel of a ramp colour: i/index_divisor, plus r/radius_divisor when
// radius_divisor is not 0.
struct RampChannel {
    float index_divisor;
    float radius_divisor;
};

struct RampColour {
    RampChannel red, green, blue;
};

enum class DarkColour {
    green_glow,  // black with a green of q/80, at most 0.10, near the centre point
    black,
};

struct ColouringParameters {
    Quantisation quantisation;
    DitherChecker dither;
    DarkColour dark;
    RampColour inner;  // weighted 1 - r
    RampColour left;   // weighted r*(1 - x/b)
    RampColour right;  // weighted r*x/b
};

enum class PaletteBand { dark, ramp, white };

// Which part of the palette a folded index shows: dark below 4, ramp below 100.
PaletteBand band_of(float folded_index);

// One checker bit for a pixel-centre coordinate: the pattern scrolls by
// speed pixels per unit of effect time and changes every cell pixels.
int checker_bit(float coordinate, float a, float speed, float cell);

// The horizontal checker always scrolls by 8 pixels per unit of effect time.
inline constexpr float checker_x_speed = 8.0f;

float dither_level(int xlsb, int ylsb, const DitherChecker& checker);

// The palette colour s for a folded index, before the dither level.
Colour palette_colour(float folded_index, float r, float q, float x_fraction,
                      const ColouringParameters& parameters);

struct ColouringResult {
    uint32_t index;
    float folded_index;
    float dither_level;
    Colour palette;
    Colour written;
};

ColouringResult colour_pixel(float raw_value, float p, float q, float x, float y, float a, float b,
                             const ColouringParameters& parameters);

}  // namespace effect_model

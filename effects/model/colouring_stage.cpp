#include "effects/model/colouring_stage.h"

#include <cmath>

#include "effects/model/shading_math.h"

namespace effect_model {

namespace {

// The palette's radial weight is the distance in units of 188.
constexpr float radius_divisor = 188.0f;

float ramp_channel(RampChannel channel, float i, float r) {
    const float from_index = i / channel.index_divisor;
    if (channel.radius_divisor == 0.0f) return from_index;
    return from_index + r / channel.radius_divisor;
}

Colour ramp_colour(const RampColour& colour, float i, float r) {
    return {ramp_channel(colour.red, i, r), ramp_channel(colour.green, i, r),
            ramp_channel(colour.blue, i, r), 1.0f};
}

// inner*(1 - r) + left*r*(1 - h) + right*r*h, each product left to right.
float blend(float inner, float left, float right, float r, float h) {
    return inner * (1.0f - r) + left * r * (1.0f - h) + right * r * h;
}

Colour dark_colour(DarkColour dark, float q) {
    if (dark == DarkColour::black) return {0.0f, 0.0f, 0.0f, 1.0f};
    return {0.0f, shading::clamp(q / 80.0f, 0.0f, 0.10f), 0.0f, 1.0f};
}

}  // namespace

PaletteBand band_of(float folded_index) {
    if (folded_index < 4.0f) return PaletteBand::dark;
    if (folded_index < 100.0f) return PaletteBand::ramp;
    return PaletteBand::white;
}

int checker_bit(float coordinate, float a, float speed, float cell) {
    const float scrolled = (coordinate + a * speed) / cell;
    return static_cast<int>(std::floor(shading::mod(scrolled, 2.0f)));
}

float dither_level(int xlsb, int ylsb, const DitherChecker& checker) {
    float d = checker.level_mixed;
    if (xlsb + ylsb != 1) d = checker.level_same;
    return d;
}

Colour palette_colour(float folded_index, float r, float q, float x_fraction,
                      const ColouringParameters& parameters) {
    switch (band_of(folded_index)) {
        case PaletteBand::dark:
            return dark_colour(parameters.dark, q);
        case PaletteBand::white:
            return {1.0f, 1.0f, 1.0f, 1.0f};
        case PaletteBand::ramp:
            break;
    }
    const float i = folded_index;
    const float h = x_fraction;
    const Colour in = ramp_colour(parameters.inner, i, r);
    const Colour le = ramp_colour(parameters.left, i, r);
    const Colour ri = ramp_colour(parameters.right, i, r);
    return {blend(in.r, le.r, ri.r, r, h), blend(in.g, le.g, ri.g, r, h),
            blend(in.b, le.b, ri.b, r, h), blend(in.a, le.a, ri.a, r, h)};
}

ColouringResult colour_pixel(float raw_value, float p, float q, float x, float y, float a, float b,
                             const ColouringParameters& parameters) {
    ColouringResult result{};
    result.index = quantise(raw_value, parameters.quantisation);
    result.folded_index = fold(result.index);
    const float r = p / radius_divisor;
    const DitherChecker& checker = parameters.dither;
    const int xlsb = checker_bit(x, a, checker_x_speed, checker.cell_x);
    const int ylsb = checker_bit(y, a, checker.y_speed, checker.cell_y);
    const float d = dither_level(xlsb, ylsb, checker);
    result.dither_level = d;
    result.palette = palette_colour(result.folded_index, r, q, x / b, parameters);
    const Colour& s = result.palette;
    result.written = {s.r * d, s.g * d, s.b * d, s.a * d};
    return result;
}

}  // namespace effect_model

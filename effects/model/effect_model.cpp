#include "effects/model/effect_model.h"

#include <cmath>

#include "effects/model/colouring_stage.h"
#include "effects/model/effect_fields.h"
#include "effects/model/program_parameters.h"

namespace effect_model {

namespace {

FieldValues field_of(Program program, float x, float y, float a, float b, float c) {
    switch (program) {
        case Program::ripple:
        case Program::ripple2:
            return ripple_field(x, y, a, b, c);
        case Program::swirl:
            return swirl_field(x, y, a, b, c, SwirlDoubling::times_two);
        case Program::swirl2:
            return swirl_field(x, y, a, b, c, SwirlDoubling::added_twice);
        case Program::arcs:
            return arcs_field(x, y, a, b, c);
    }
    return ripple_field(x, y, a, b, c);
}

uint8_t to_unorm8(float v) {
    if (!(v > 0.0f)) return 0;  // negative, zero or not a number
    if (v >= 1.0f) return 255;
    return static_cast<uint8_t>(std::lround(v * 255.0f));
}

}  // namespace

Pixel evaluate(Program program, float x, float y, float a, float b, float c) {
    const FieldValues field = field_of(program, x, y, a, b, c);
    const ColouringResult colour =
        colour_pixel(field.raw_value, field.p, field.q, x, y, a, b, colouring_parameters(program));
    return {field.raw_value, field.p,           field.q,        colour.index,
            colour.folded_index, colour.dither_level, colour.palette, colour.written};
}

void to_rgba8(const Colour& written, uint8_t rgba[4]) {
    rgba[0] = to_unorm8(written.r);
    rgba[1] = to_unorm8(written.g);
    rgba[2] = to_unorm8(written.b);
    rgba[3] = to_unorm8(written.a);
}

}  // namespace effect_model

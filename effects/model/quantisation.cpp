#include "effects/model/quantisation.h"

#include <cmath>

#include "effects/model/shading_math.h"

namespace effect_model {

uint32_t to_unsigned(float v) {
    if (!(v > 0.0f)) return 0;  // negative, zero or not a number
    if (v >= 4294967296.0f) return UINT32_MAX;
    return static_cast<uint32_t>(v);
}

namespace {

// The wrap goes through float and mod, as in the texts: exact for every
// quantised value below 2^24.
uint32_t wrap(uint32_t m) { return to_unsigned(shading::mod(static_cast<float>(m), 256.0f)); }

}  // namespace

uint32_t quantise(float raw_value, Quantisation quantisation) {
    const float k = quantisation.divisor;
    uint32_t m = 0;
    switch (quantisation.order) {
        case QuantisationOrder::floor_first:
            m = to_unsigned(std::floor(raw_value));
            m = to_unsigned(static_cast<float>(m) / k);
            break;
        case QuantisationOrder::floor_first_integer:
            m = to_unsigned(std::floor(raw_value));
            m = m / static_cast<uint32_t>(k);
            break;
        case QuantisationOrder::divide_first:
            m = to_unsigned(std::floor(raw_value / k));
            break;
    }
    return wrap(m);
}

float fold(uint32_t index) {
    float i = static_cast<float>(index);
    if (i >= 128.0f) i = 256.0f - i;
    return i;
}

}  // namespace effect_model

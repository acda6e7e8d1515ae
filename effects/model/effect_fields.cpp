#include "effects/model/effect_fields.h"

#include <cmath>

#include "effects/model/shading_math.h"

// Parenthesised exactly as the texts evaluate, left to right; the literals are
// floats so that nothing is computed in double precision.
namespace effect_model {

using shading::g;

FieldValues ripple_field(float x, float y, float a, float b, float c) {
    float e = 400.0f * (x / b);
    float f = 320.0f * (y / c);
    const float p = std::sqrt((200.0f - e) * (200.0f - e) + (160.0f - f) * (160.0f - f));
    const float q = f / p;
    e = p * std::cos(q) + a / 2.0f;
    f = p * std::sin(q) + a / 2.0f;
    float d = std::sin((e - 1.0f) * g) * 176.0f + std::sin((e - 1.0f) * g) * 124.0f;
    d = d + p;
    float h = ((f + d * 2.0f) - a / 2.0f) * g;
    float i = std::cos(h + p / 1.4f) * (f + e - a) + std::cos(q * g * 2.0f) * (p + h / 3.0f);
    h = std::sin(f * g) * 144.0f - std::sin(e * g) * 212.0f * x / b;
    h = (h / 2.0f + (f - e) * q + p + i / 6.2f) * g;
    i = i + std::sin(h * 2.5f) * 194.0f * std::sin(q - (p * 3.5f) * g);
    i = i + std::tan(p * g + h) * 134.0f * std::cos(p * g + h);
    return {i, p, q};
}

FieldValues swirl_field(float x, float y, float a, float b, float c, SwirlDoubling doubling) {
    float e = 400.0f * (x / b);
    float f = 320.0f * (y / c);
    const float p = std::sqrt((200.0f - e) * (200.0f - e) + (160.0f - f) * (160.0f - f));
    const float q = f / p;
    e = p * std::cos(q * p / 47.0f + a / 200.0f) + a / 2.0f;
    f = p * std::sin(q + a / 60.0f) + a / 2.0f;
    float d = std::sin((e - 1.0f) * g) * 150.0f + std::sin((e - 1.0f) * g * 2.0f) * 150.0f;
    d = d + p;
    const float doubled_sum = doubling == SwirlDoubling::times_two ? f + d * 2.0f : f + d + d;
    float h = (doubled_sum - a / 2.0f) * g;
    float i = std::cos(h + p / 1.4f) * (f + e - a) + std::cos(q * g * 2.0f) * (p + h / 3.0f);
    h = std::cos(f * g) * 144.0f - std::cos(e * g) * 212.0f * x / b;
    h = (h / 2.0f + (f - e) * q + p + i / 6.2f) / 100.0f;
    i = i + std::sin(h * 2.5f) * 194.0f * std::sin(q - (p * 3.5f) * g);
    i = i + std::tan(p * g + h) * 134.0f * std::cos(p * g + h);
    return {i, p, q};
}

FieldValues arcs_field(float x, float y, float a, float b, float c) {
    float e = 320.0f * (x / b);
    float f = 200.0f * (y / c);
    const float p = std::sqrt((160.0f - e) * (160.0f - e) + (90.0f - f) * (90.0f - f));
    const float q = f / p;
    e = p * f * std::cos(q) / 640.0f + a;
    f = p * std::sin(q / 2.0f) + a;
    float d = std::sin((e - 20.0f) * g) * 208.0f + std::sin((e - 1.0f) * g * 2.0f) * 124.0f;
    d = d + p;
    float h = ((f + d * 4.0f) + e) * g;
    float i = std::cos(h + p / 3.1f) * (f - e) * 3.0f - std::cos(q * g * 2.0f) * (p + h / 3.0f);
    h = std::sin(e * g) * 226.0f + std::sin(e * g * 5.0f) * 142.0f * x / b;
    h = (h + f - e + i / 2.2f) * g * q;
    i = i + std::sin(h) * 162.0f + std::sin(h + h) * 104.0f * std::cos(h - (p * 0.8f) * g) * 2.4f;
    return {i, p, q};
}

}  // namespace effect_model

#pragma once

#include <cstdint>

// Turning a raw field value into the palette index: quantise to 0..255, then
// fold at 128 so that index j and 256 - j share a colour.
namespace effect_model {

enum class QuantisationOrder {
    floor_first,          // floor, then divide in single precision
    floor_first_integer,  // floor, then divide as unsigned integers (whole divisors only)
    divide_first,         // divide in single precision, then floor
};

struct Quantisation {
    QuantisationOrder order;
    float divisor;
};

// Float to unsigned as our texts convert it: the fraction is dropped, and a
// negative or not-a-number value clamps to 0 (the conversion is undefined in
// the shading language, and clamping keeps both orders showing the same
// picture). Values too large for 32 bits saturate rather than invoke
// undefined behaviour in C++; no field produces them.
uint32_t to_unsigned(float v);

// The index 0..255, including the wrap modulo 256.
uint32_t quantise(float raw_value, Quantisation quantisation);

// The folded index 0..128, as the float the colouring stage goes on with.
float fold(uint32_t index);

}  // namespace effect_model

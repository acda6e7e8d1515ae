#pragma once

// The field stages: each maps a pixel centre (x, y), the effect time a and the
// surface size b by c to the raw value, with the distance p from the field's
// centre point and the ratio q = virtual y / p that the colouring stage reads.
// Every step is single precision, in the texts' order of operations.
namespace effect_model {

struct FieldValues {
    float raw_value;
    float p;
    float q;
};

FieldValues ripple_field(float x, float y, float a, float b, float c);

// How field step 9 writes the sum f + d*2: the first edition as written, the
// second as f + d + d, which can round differently.
enum class SwirlDoubling { times_two, added_twice };

FieldValues swirl_field(float x, float y, float a, float b, float c, SwirlDoubling doubling);

FieldValues arcs_field(float x, float y, float a, float b, float c);

}  // namespace effect_model

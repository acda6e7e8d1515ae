#pragma once

#include <cstdint>

// Wall-clock seconds as the effect time a program would have reached: formed
// in double precision and rounded once to single precision, as the programs'
// clock stores it.
float effect_time_at_seconds(double seconds, int16_t speed_factor);

// Whether seconds * speed_factor is a finite single-precision number.
bool effect_time_representable(double seconds, int16_t speed_factor);

#pragma once

#include <cstdint>

// Wall-clock seconds as the effect time a program would have reached: formed
// in double precision and rounded once to single precision, as the programs'
// clock stores it.
float effect_time_at_seconds(double seconds, int16_t speed_factor);

// Whether seconds * speed_factor is a finite single-precision number.
bool effect_time_representable(double seconds, int16_t speed_factor);

// The effect time from which, at `fps` frames a second, single precision
// can no longer tell every frame from the one before: where the distance
// between neighbouring floats passes one frame's step. In seconds of
// running time, at the program's speed factor.
double seconds_frames_stop_moving(double fps, int16_t speed_factor);

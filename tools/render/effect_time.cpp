#include "tools/render/effect_time.h"

#include <cfloat>
#include <cmath>

float effect_time_at_seconds(double seconds, int16_t speed_factor) {
    return static_cast<float>(seconds * static_cast<double>(speed_factor));
}

bool effect_time_representable(double seconds, int16_t speed_factor) {
    const double a = seconds * static_cast<double>(speed_factor);
    // Compared in double: converting a larger value to float is undefined.
    return std::isfinite(a) && std::fabs(a) <= static_cast<double>(FLT_MAX);
}

double seconds_frames_stop_moving(double fps, int16_t speed_factor) {
    const double step = static_cast<double>(speed_factor) / fps;
    // Floats from 2^e on lie 2^(e-23) apart: the first such distance that
    // is more than one step, where some frames round to the time of the
    // frame before. (A distance of exactly one step still moves every frame
    // on by one float.)
    const int exponent = FLT_MANT_DIG + static_cast<int>(std::floor(std::log2(step)));
    return std::ldexp(1.0, exponent) / static_cast<double>(speed_factor);
}

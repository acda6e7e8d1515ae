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

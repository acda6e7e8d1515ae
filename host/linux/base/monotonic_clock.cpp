/*
 * Reads CLOCK_MONOTONIC and returns it either as whole nanoseconds or as seconds in double
 * precision.
 */
#include "monotonic_clock.h"

#include <time.h>

namespace {

constexpr int64_t nanoseconds_per_second = 1000000000;

timespec monotonic_now() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

}  // namespace

int64_t monotonic_nanoseconds() {
    const timespec now = monotonic_now();
    // tv_sec is widened to 64 bits before the multiply, so the product cannot overflow a 32-bit
    // time_t.
    return static_cast<int64_t>(now.tv_sec) * nanoseconds_per_second + now.tv_nsec;
}

double monotonic_seconds() {
    const timespec now = monotonic_now();
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

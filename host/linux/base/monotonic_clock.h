#pragma once

#include <stdint.h>

// The clock that only moves forward. The performance counter counts its
// nanoseconds; the layer's time-outs and rates read its seconds. Never
// effect time, which the host's clock keeps.
int64_t monotonic_nanoseconds();
double monotonic_seconds();

#pragma once

// Seconds on the clock that only moves forward, the one behind the
// performance counter: for time-outs and rates, never for effect time.
double monotonic_seconds();

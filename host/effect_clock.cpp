#include "host/host.h"

void start(EffectClock& clock) {
    LARGE_INTEGER value;
    QueryPerformanceCounter(&value);
    clock.previous_count = value.QuadPart;
    QueryPerformanceFrequency(&value);
    clock.frequency = value.QuadPart;
}

void advance(EffectClock& clock, int16_t speed_factor) {
    LARGE_INTEGER value;
    QueryPerformanceCounter(&value);
    clock.current_count = value.QuadPart;
    const LONGLONG ticks = clock.current_count - clock.previous_count;
    // Formed in double precision so short frames keep their fraction; stored
    // in single precision, which is what the effect receives.
    const double increment = static_cast<double>(ticks) / static_cast<double>(clock.frequency) *
                             static_cast<double>(speed_factor);
    clock.effect_time = static_cast<float>(static_cast<double>(clock.effect_time) + increment);
    clock.previous_count = clock.current_count;
}

#include "savers/frame_pace.h"

#include <time.h>

#include <algorithm>
#include <cmath>

#include "host/linux/base/monotonic_clock.h"

namespace {

// Never more over X11, where a swap may not wait for the screen.
constexpr double hack_ceiling_fps = 60.0;

// Returns early, with EINTR, when a signal is handled.
void sleep_until(double seconds) {
    double whole = 0.0;
    const double fraction = std::modf(seconds, &whole);
    timespec time;
    time.tv_sec = static_cast<time_t>(whole);
    time.tv_nsec = std::min(static_cast<long>(std::ceil(fraction * 1e9)), 999'999'999L);
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &time, nullptr);
}

}  // namespace

FramePace start_frame_pace(long extra_pause_microseconds, double max_fps) {
    return {static_cast<double>(extra_pause_microseconds) / 1e6,
            start_frame_cap(max_fps, hack_ceiling_fps, monotonic_seconds())};
}

void wait_for_next_frame(FramePace& pace) {
    const double time = monotonic_seconds();
    const double turn = next_frame_turn(pace.cap, time);
    sleep_until(std::max(turn, time + pace.extra_pause_seconds));
}

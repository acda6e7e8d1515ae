#include "savers/frame_pace.h"

namespace {

constexpr long nanoseconds_per_second = 1'000'000'000;
// Rounded up: never a frame too many.
constexpr long shortest_frame_ns = (nanoseconds_per_second + 59) / 60;

timespec now() {
    timespec time;
    clock_gettime(CLOCK_MONOTONIC, &time);
    return time;
}

timespec later(timespec time, long nanoseconds) {
    time.tv_sec += nanoseconds / nanoseconds_per_second;
    time.tv_nsec += nanoseconds % nanoseconds_per_second;
    if (time.tv_nsec >= nanoseconds_per_second) {
        time.tv_nsec -= nanoseconds_per_second;
        ++time.tv_sec;
    }
    return time;
}

bool before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Returns early, with EINTR, when a signal is handled.
void sleep_until(const timespec& time) {
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &time, nullptr);
}

}  // namespace

FramePace start_frame_pace(long extra_pause_microseconds) {
    return {extra_pause_microseconds * 1000, now()};
}

void wait_for_next_frame(FramePace& pace) {
    if (pace.extra_pause_ns > 0) sleep_until(later(now(), pace.extra_pause_ns));
    pace.next_turn = later(pace.next_turn, shortest_frame_ns);
    const timespec time = now();
    if (before(pace.next_turn, time))
        pace.next_turn = time;
    else
        sleep_until(pace.next_turn);
}

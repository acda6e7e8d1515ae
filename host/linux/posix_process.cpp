// The performance counter and the monotonic clock, process exit and
// failures over POSIX.
#include <errno.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h>

#include "host/linux/failure_exit.h"
#include "host/linux/monotonic_clock.h"
#include "host/linux/win32_api.h"

namespace {

constexpr LONGLONG nanoseconds_per_second = 1000000000;

timespec monotonic_now() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

}  // namespace

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    const timespec now = monotonic_now();
    count->QuadPart = static_cast<LONGLONG>(now.tv_sec) * nanoseconds_per_second + now.tv_nsec;
    return TRUE;
}

double monotonic_seconds() {
    const timespec now = monotonic_now();
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    frequency->QuadPart = nanoseconds_per_second;
    return TRUE;
}

void ExitProcess(UINT exit_code) {
    // Nothing is torn down: the end of the process reclaims the window, the
    // context and the server connection.
    _exit(static_cast<int>(exit_code));
}

void exit_with_failure(const char* what_went_wrong) {
    fprintf(stderr, "%s: %s\n", program_invocation_short_name, what_went_wrong);
    ExitProcess(1);
}

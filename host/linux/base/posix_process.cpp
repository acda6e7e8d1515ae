// The Win32 performance counter and process exit over POSIX.
#include <unistd.h>

#include "monotonic_clock.h"
#include "win32_api.h"

namespace {

// The counter counts the monotonic clock's nanoseconds.
constexpr LONGLONG counts_per_second = 1000000000;

}  // namespace

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    count->QuadPart = monotonic_nanoseconds();
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    frequency->QuadPart = counts_per_second;
    return TRUE;
}

void ExitProcess(UINT exit_code) {
    // Nothing is torn down: the end of the process reclaims the window, the
    // context and the server connection.
    _exit(static_cast<int>(exit_code));
}

#include "host/linux/platform_choice.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "host/linux/failure_exit.h"
#include "host/linux/start_up_failure.h"
#include "host/linux/wayland_platform.h"
#include "host/linux/wayland_session.h"
#include "host/linux/x11_platform.h"

namespace {

constexpr const char* choice_variable = "PLASMA_PLATFORM";

// The programs take no arguments, and nothing has been shown or changed
// yet: starting over from the beginning with X11 forced leaves no trace of
// the attempt.
void start_over_with_x11() {
    setenv(choice_variable, "x11", 1);
    char* const arguments[] = {program_invocation_name, nullptr};
    execv("/proc/self/exe", arguments);
}

const LinuxPlatform& choose() {
    const char* forced = getenv(choice_variable);
    if (forced && strcmp(forced, "x11") == 0) return x11_platform;
    if (forced && strcmp(forced, "wayland") == 0) {
        if (!wayland_connect())
            exit_with_failure("no Wayland compositor with xdg-shell to connect to");
        return wayland_platform;
    }
    if (forced && *forced) exit_with_failure("PLASMA_PLATFORM must be wayland or x11");
    if (!wayland_connect()) return x11_platform;
    start_over_on_start_up_failure(start_over_with_x11);
    return wayland_platform;
}

}  // namespace

const LinuxPlatform& linux_platform() {
    static const LinuxPlatform& chosen = choose();
    return chosen;
}

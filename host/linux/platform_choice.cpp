#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "host/linux/failure_exit.h"
#include "host/linux/linux_platform.h"
#include "host/linux/wayland_session.h"

namespace {

constexpr const char* choice_variable = "PLASMA_PLATFORM";

bool chosen_automatically = false;

const LinuxPlatform& choose() {
    const char* forced = getenv(choice_variable);
    if (forced && strcmp(forced, "x11") == 0) return x11_platform;
    if (forced && strcmp(forced, "wayland") == 0) {
        if (!wayland_connect())
            exit_with_failure("no Wayland compositor with xdg-shell to connect to");
        return wayland_platform;
    }
    if (forced && *forced) exit_with_failure("PLASMA_PLATFORM must be wayland or x11");
    chosen_automatically = true;
    return wayland_connect() ? wayland_platform : x11_platform;
}

}  // namespace

const LinuxPlatform& linux_platform() {
    static const LinuxPlatform& chosen = choose();
    return chosen;
}

void platform_start_up_failure(const char* what_is_missing) {
    if (&linux_platform() == &wayland_platform && chosen_automatically) {
        // The program takes no arguments, and nothing has been shown or
        // changed yet: starting over from the beginning with X11 forced
        // leaves no trace of the attempt.
        setenv(choice_variable, "x11", 1);
        char* const arguments[] = {program_invocation_name, nullptr};
        execv("/proc/self/exe", arguments);
    }
    exit_with_failure(what_is_missing);
}

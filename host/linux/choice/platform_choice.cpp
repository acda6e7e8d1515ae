#include "platform_choice.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "failure_exit.h"
#include "start_up_failure.h"
#include "wayland_platform.h"
#include "x11_platform.h"

namespace {

constexpr const char* choice_variable = "PLASMA_PLATFORM";

// The programs poll Escape and hide the cursor.
constexpr InputSubscription programs_input = {true, true};

const LinuxPlatform* chosen = nullptr;

// A program that runs has been given no arguments (it answers --help and
// --version and refuses anything else before this), and nothing has been
// shown or changed yet: starting over from the beginning with X11 forced leaves no trace of
// the attempt.
void start_over_with_x11() {
    setenv(choice_variable, "x11", 1);
    char* const arguments[] = {program_invocation_name, nullptr};
    execv("/proc/self/exe", arguments);
}

const LinuxPlatform& connected(const LinuxPlatform& platform, InputSubscription input) {
    if (!platform.connect(input)) exit_with_failure(platform.unreachable);
    return platform;
}

const LinuxPlatform& choose_for_the_programs() {
    const char* forced = getenv(choice_variable);
    if (forced && strcmp(forced, "x11") == 0) return connected(x11_platform, programs_input);
    if (forced && strcmp(forced, "wayland") == 0)
        return connected(wayland_platform, programs_input);
    if (forced && *forced) exit_with_failure("PLASMA_PLATFORM must be wayland or x11");
    // From the first word with the compositor: one that takes the connection
    // and then fails or does not answer is as good as none.
    start_over_on_start_up_failure(start_over_with_x11);
    if (wayland_platform.connect(programs_input)) return wayland_platform;
    start_over_on_start_up_failure(nullptr);
    return connected(x11_platform, programs_input);
}

}  // namespace

const LinuxPlatform& linux_platform() {
    if (!chosen) chosen = &choose_for_the_programs();
    return *chosen;
}

void choose_linux_platform(const LinuxPlatform& platform, InputSubscription input) {
    chosen = &connected(platform, input);
}

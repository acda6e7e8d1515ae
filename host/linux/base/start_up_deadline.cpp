#include "start_up_deadline.h"

#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

namespace {

// Written out before the step starts: the signal handler may only write.
char line[256];
int line_length = 0;

void on_deadline(int) {
    if (write(STDERR_FILENO, line, static_cast<size_t>(line_length)) < 0) {
        // Nothing more can be said.
    }
    _exit(1);
}

}  // namespace

void within_start_up_deadline(unsigned seconds, const char* what,
                              const std::function<void()>& step) {
    line_length = snprintf(line, sizeof line, "%s: %s did not answer within %u s\n",
                           program_invocation_short_name, what, seconds);
    if (line_length >= static_cast<int>(sizeof line)) line_length = sizeof line - 1;
    struct sigaction deadline = {}, previous = {};
    deadline.sa_handler = on_deadline;
    sigemptyset(&deadline.sa_mask);
    sigaction(SIGALRM, &deadline, &previous);
    const unsigned earlier = alarm(seconds);
    step();
    alarm(earlier);
    sigaction(SIGALRM, &previous, nullptr);
}

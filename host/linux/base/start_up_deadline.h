#pragma once

// A bound on a start-up step that waits on a server inside a library call
// with no time-out of its own (Xlib's connection set-up, a wait for an event
// that a frozen server never sends). Should the step not be done within the
// seconds given, the process ends at once with one line on standard error,
// "PROGRAM: WHAT did not answer within N s", and exit code 1.
#include <functional>

void within_start_up_deadline(unsigned seconds, const char* what, const std::function<void()>& step);

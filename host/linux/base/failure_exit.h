#pragma once

// Ends the process with exit code 1 after one line on standard error saying
// what went wrong. Used where going on would only crash or hang: a system
// that cannot be reached, a connection that is gone. A start-up step that
// cannot be done goes through start_up_failure.h, which may start over.
[[noreturn]] void exit_with_failure(const char* what_went_wrong);

#pragma once

// Ends the process with exit code 1 after one line on standard error saying
// what went wrong. Used where going on would only crash or hang: a start-up
// step without what it needs, or a connection to the display that is gone.
[[noreturn]] void exit_with_failure(const char* what_went_wrong);

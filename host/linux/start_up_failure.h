#pragma once

// Ends the process with exit code 1 after one line on standard error naming
// what is missing. Used where going on would only crash.
[[noreturn]] void fail_start_up(const char* what_is_missing);

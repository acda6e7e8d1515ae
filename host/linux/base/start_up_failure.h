#pragma once

// A start-up step that could not be done: no display or compositor to draw
// on, no OpenGL format or context good enough, a window the system would not
// show. The process ends with one line on standard error naming what is
// missing and exit code 1, unless a way to start over was set, which is
// taken instead.
[[noreturn]] void start_up_failure(const char* what_is_missing);

// Set by the platform choice when it chose on its own: nothing has been
// shown yet, so another system can still be tried from the beginning.
// start_over returns only if it cannot.
void start_over_on_start_up_failure(void (*start_over)());

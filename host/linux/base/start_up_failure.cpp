#include "start_up_failure.h"

#include "failure_exit.h"

namespace {

void (*start_over_instead)() = nullptr;

}  // namespace

void start_over_on_start_up_failure(void (*start_over)()) { start_over_instead = start_over; }

void start_up_failure(const char* what_is_missing) {
    if (start_over_instead) start_over_instead();
    exit_with_failure(what_is_missing);
}

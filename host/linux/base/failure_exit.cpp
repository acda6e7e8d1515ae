/*
 * Prints "name: reason", taking the name from GNU's program_invocation_short_name in errno.h, then
 * exits with code 1.
 */
#include "failure_exit.h"

#include <errno.h>
#include <stdio.h>

#include "win32_api.h"

void exit_with_failure(const char* what_went_wrong) {
    fprintf(stderr, "%s: %s\n", program_invocation_short_name, what_went_wrong);
    ExitProcess(1);
}

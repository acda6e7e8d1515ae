#pragma once

#include "host/host.h"

// The process entry of a program. The Windows executables carry no C runtime,
// so their entry is the image's own entry point, named at link time. Windows
// enters it with the stack aligned to 4 bytes only; the code is built on the
// assumption of 16, so the entry realigns it. They take no arguments and
// read none.
// On Linux the entry is main, which answers --help and --version and refuses
// any other argument before the program's body runs (program_command_line.h).
#ifdef _WIN32
#define PROGRAM_ENTRY extern "C" __attribute__((force_align_arg_pointer)) void program_entry()
#else
#include "host/linux/entry/program_command_line.h"
#define PROGRAM_ENTRY                                  \
    static void program_body();                        \
    int main(int argc, char** argv) {                  \
        answer_program_command_line(argc, argv);       \
        program_body();                                \
    }                                                  \
    static void program_body()
#endif

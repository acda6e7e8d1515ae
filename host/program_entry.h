#pragma once

#include "host/host.h"

// The process entry of a program. The Windows executables carry no C runtime,
// so their entry is the image's own entry point, named at link time. Windows
// enters it with the stack aligned to 4 bytes only; the code is built on the
// assumption of 16, so the entry realigns it.
#ifdef _WIN32
#define PROGRAM_ENTRY extern "C" __attribute__((force_align_arg_pointer)) void program_entry()
#else
#define PROGRAM_ENTRY int main()
#endif

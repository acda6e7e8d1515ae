#pragma once

#include "host/host.h"

// The process entry of a program. The Windows executables carry no C runtime,
// so their entry is the image's own entry point, named at link time.
#ifdef _WIN32
#define PROGRAM_ENTRY extern "C" void program_entry()
#else
#define PROGRAM_ENTRY int main()
#endif

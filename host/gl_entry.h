#pragma once

#include "host/platform.h"

// Looks an OpenGL entry point up by name in the current context. A missing
// entry point leaves nothing valid to call, so the process ends at once with
// exit code 1 rather than jumping through a null pointer.
template <typename Entry>
Entry gl_entry(const char* name) {
    PROC entry = wglGetProcAddress(name);
    if (!entry) ExitProcess(1);
    return reinterpret_cast<Entry>(entry);
}

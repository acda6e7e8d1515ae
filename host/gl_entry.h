#pragma once

#include "host/platform.h"

// Looks an OpenGL entry point up by name in the current context. A missing
// entry point leaves nothing valid to call, so the process ends at once with
// exit code 1 rather than jumping through a null pointer.
inline PROC required_entry_point(LPCSTR name) {
    PROC entry = wglGetProcAddress(name);
    if (!entry) ExitProcess(1);
    return entry;
}

template <typename Entry>
Entry gl_entry(const char* name) {
    return reinterpret_cast<Entry>(required_entry_point(name));
}

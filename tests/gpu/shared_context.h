#pragma once

#include "tools/offscreen/gl_context.h"

// One offscreen context for the whole test process, made on first use on the
// test thread: opening the driver is the slowest part of a short test.
inline offscreen::GlContext& shared_context() {
    static offscreen::GlContext context;
    return context;
}

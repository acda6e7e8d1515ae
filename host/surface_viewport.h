#pragma once

// The viewport over a whole surface of the given size, its corner at the
// surface's. A rendering context takes its drawable's size as the viewport
// only when it is first made current; a surface drawn at a new size, or
// another surface drawn with the same context, needs it set again.
#include "host/platform.h"

inline void set_viewport_to(const RECT& size) { glViewport(0, 0, size.right, size.bottom); }

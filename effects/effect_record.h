#pragma once

#include <stdint.h>

// What tells one program from another: its fragment-shader text and how many
// effect-time units pass per second of wall-clock time. Records are constant
// data built into each program; nothing modifies or frees them.
struct EffectRecord {
    const char* source_text;  // complete GLSL text, NUL-terminated
    int16_t speed_factor;
};

#pragma once

// Checks the context just made current: OpenGL 2.0 or later for the entry
// points the host looks up, and GLSL 1.30 or later for the effect texts. A
// context short of either ends start-up with its own line and exit code 1,
// through the given failure.
void require_gl_versions(void (*fail)(const char* what_is_missing));

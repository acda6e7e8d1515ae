#pragma once

// Checks the context just made current: OpenGL 2.0 or later for the entry
// points the host looks up, and GLSL 1.30 or later for the effect texts. A
// context short of either is a start-up failure with its own line.
void require_gl_versions();

#include "gl_requirements.h"

#include <GL/gl.h>
#include <stdio.h>

#include "start_up_failure.h"

namespace {

// A version string starts with "major.minor", whatever follows.
bool at_least(GLenum name, int want_major, int want_minor) {
    const char* version = reinterpret_cast<const char*>(glGetString(name));
    int major = 0, minor = 0;
    if (!version || sscanf(version, "%d.%d", &major, &minor) != 2) return false;
    return major > want_major || (major == want_major && minor >= want_minor);
}

}  // namespace

void require_gl_versions() {
    // The system hands out an address for any name, so the context's version
    // is what tells whether the OpenGL 2.0 entry points are really there.
    if (!at_least(GL_VERSION, 2, 0)) start_up_failure("OpenGL 2.0 or later is required");
    // Older shading languages reject the texts, which would leave a white
    // screen with no word of why.
    if (!at_least(GL_SHADING_LANGUAGE_VERSION, 1, 30))
        start_up_failure("OpenGL Shading Language 1.30 or later is required");
}

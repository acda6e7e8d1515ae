#pragma once

// OpenGL with the prototypes of every entry point: libOpenGL exports them
// all, so nothing has to be looked up by name once a context is current.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

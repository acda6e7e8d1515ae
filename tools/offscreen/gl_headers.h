#pragma once

// OpenGL with the prototypes of every entry point: libOpenGL exports them
// all, so nothing has to be looked up by name once a context is current. The
// library defines GL_GLEXT_PROTOTYPES for everything that uses it, since any
// header of the host that comes first includes these headers too.
#include <GL/gl.h>
#include <GL/glext.h>

#pragma once

// The platform API the host is written against: the Win32, WGL and OpenGL
// names as Windows has them. On Windows they are the system's own; elsewhere
// the project's platform layer provides the same names over the native API.
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include "host/linux/base/win32_api.h"
#endif

#include <GL/gl.h>
#include <GL/glext.h>

#pragma once

#include "linux_platform.h"

// The Win32 names over Xlib and GLX.
extern const LinuxPlatform x11_platform;

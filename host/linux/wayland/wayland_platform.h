#pragma once

#include "linux_platform.h"

// The Win32 names over Wayland, xdg-shell and EGL.
extern const LinuxPlatform wayland_platform;

#pragma once

#include "host/linux/linux_platform.h"

// The system the Win32 names call through, chosen at the first call:
// PLASMA_PLATFORM=wayland or =x11 forces one; otherwise Wayland when a
// compositor with xdg-shell is reachable, else X11. Nothing reachable ends
// start-up with a message and exit code 1. When Wayland was chosen
// automatically, a later start-up failure starts the program again over X11
// instead, since nothing has been shown yet.
const LinuxPlatform& linux_platform();

#pragma once

#include "linux_platform.h"

// The system the Win32 names call through. Unless a front chose one before,
// it is chosen at the first call, connected with the input the programs
// read: PLASMA_PLATFORM=wayland or =x11 forces one; otherwise Wayland when a
// compositor with xdg-shell is reachable, else X11. Nothing reachable ends
// start-up with a message and exit code 1. When Wayland was chosen
// automatically, a later start-up failure starts the program again over X11
// instead, since nothing has been shown yet.
const LinuxPlatform& linux_platform();

// For a front that knows which system it draws on: connects to it with the
// input the front reads and makes it the one behind the Win32 names. Called
// before any Win32 name; a system that cannot be reached ends start-up with
// a message and exit code 1.
void choose_linux_platform(const LinuxPlatform& platform, InputSubscription input);

#pragma once

// One overlay and one live wallpaper at a time in a desktop session: the
// same user (whose runtime folder, XDG_RUNTIME_DIR, holds the locks) on the
// same compositor (WAYLAND_DISPLAY, else wayland-0). Each layer has a lock
// file there, plasma-overlay.NAME.lock or plasma-background.NAME.lock,
// locked (a POSIX record lock) by the process that draws on that layer for as
// long as it runs; the system lets go of the lock when the process ends,
// however it ends, and names the process that holds it.
#include "savers/hack_command_line.h"

// Takes the layer's lock for this process. The overlay: false when another
// overlay holds it, which is left as it is. The background: an earlier
// wallpaper is asked to end (SIGTERM, on which it ends with exit code 0) and
// its end waited for, so that the new one replaces it; one that does not end
// within 5 s ends this process with one line and exit code 1. Without a
// runtime folder there is no session to speak of, and so nothing to lock:
// true.
bool take_layer_lock(HackOptions::Target layer);

// Ends this session's overlay, if one runs (SIGTERM), and returns once it
// has ended: 0, also when none ran; 1 after one line on standard error when
// it did not end within 5 s.
int end_session_overlay(const char* program);

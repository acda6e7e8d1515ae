#pragma once

// The command line of a hack for the X screen-saver daemon, with the
// daemon's own options (one dash or two) and its XSCREENSAVER_WINDOW; or of
// the same hack on the layers of a Wayland desktop (--overlay, --background).
#include <X11/Xlib.h>

struct HackOptions {
    enum Target {
        own_window,
        root_window,
        given_window,
        wayland_overlay,     // above every window, until the user is back
        wayland_background,  // under every window, a live wallpaper
        end_wayland_overlay, // ends the session's overlay, draws nothing
    } target = own_window;
    Window window_id = 0;  // the given window
    bool show_fps = false;
    long delay_microseconds = 0;  // an extra pause after every frame
    // The most frames a second (--max-fps); 0 is the target's own pace:
    // the compositor's frame callbacks on the overlay, one frame per
    // refresh of the screen and 60 a second for the hacks over X11.
    // --background is capped at background_max_fps unless told otherwise.
    double max_fps = 0;
    // Whether --background goes on drawing while the system runs on
    // battery (--on-battery run) rather than pausing (--on-battery pause,
    // the default).
    bool run_on_battery = false;
};

constexpr double background_max_fps = 30;

// --help prints the usage and --version the project's version, each ending
// the process with 0 where it stands on the line; a bad command line
// ends it with 2: among them --overlay with --background, either with an
// X11 option (--root, --window, --window-id, --display), a --max-fps outside
// 0 < F <= 240, --on-battery without --background, and --end-overlay with
// any other option. --display NAME
// becomes DISPLAY; --root becomes the window XSCREENSAVER_WINDOW names when
// it names one.
HackOptions read_hack_command_line(int argc, char** argv, const char* hack_name,
                                   const char* effect_name);

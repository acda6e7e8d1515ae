#include "savers/hack_command_line.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "project_version.h"

namespace {

constexpr unsigned long largest_delay = 10'000'000;  // ten seconds
constexpr double largest_max_fps = 240;

const char usage_text[] =
    "usage: %s [--root | --window | --window-id ID] [--fps] [--delay MICROSECONDS]\n"
    "       [--max-fps F] [--display NAME]\n"
    "       %s --overlay | --background [--fps] [--delay MICROSECONDS]\n"
    "       [--max-fps F] [--on-battery pause|run]\n"
    "       %s --end-overlay\n"
    "\n"
    "Draws the %s effect as a hack for the X screen-saver daemon, or on the\n"
    "layers of a Wayland desktop, until it is stopped with SIGTERM or SIGINT\n"
    "(exit status 0).\n"
    "\n"
    "  --root           draw on the window named by XSCREENSAVER_WINDOW, else on\n"
    "                   the root window\n"
    "  --window         draw in a window of its own (the default)\n"
    "  --window-id ID   draw in the existing window ID (decimal, or hex with 0x)\n"
    "  --display NAME   the X display to use instead of DISPLAY\n"
    "  --overlay        a screen saver on a Wayland desktop with layer-shell:\n"
    "                   cover every output above all windows, hide the cursor,\n"
    "                   and end (exit status 0) on a key press, a button, a\n"
    "                   scroll, a touch or a pointer movement of more than 10\n"
    "                   pixels; while one runs in the session (this user, this\n"
    "                   WAYLAND_DISPLAY), another ends at once (exit status 0)\n"
    "  --background     a live wallpaper on a Wayland desktop with layer-shell:\n"
    "                   draw on every output under all windows, reading no input,\n"
    "                   at most 30 frames a second unless --max-fps says\n"
    "                   otherwise; it replaces the session's running one, which\n"
    "                   ends\n"
    "  --end-overlay    end the session's overlay (of any effect) and return once\n"
    "                   it has ended, exit status 0 also when none runs: for an\n"
    "                   idle daemon's resume command\n"
    "  --fps            show the frame rate in the top left corner (of every\n"
    "                   output)\n"
    "  --delay MICROSECONDS  pause that long after every frame (default 0)\n"
    "  --max-fps F      draw at most F frames a second: above 0 and up to 240,\n"
    "                   decimals allowed (default: 30 with --background, else\n"
    "                   the screen's own pace)\n"
    "  --on-battery pause|run\n"
    "                   with --background, while the system runs on battery\n"
    "                   (UPower's OnBattery): keep the last frame on screen and\n"
    "                   draw nothing until power returns (pause, the default),\n"
    "                   or go on drawing (run)\n"
    "  -h, --help       show this text\n"
    "  --version        show the version\n"
    "\n"
    "--root, --window, --window-id and --display draw over X11, also on a Wayland\n"
    "desktop; --overlay and --background never do, and take none of them. The\n"
    "picture follows the window's or the output's size when it changes. Frames\n"
    "come no faster than the screen refreshes, and over X11 never more than 60 a\n"
    "second; --max-fps lowers that, never raises it. With --delay as well, each\n"
    "frame waits for whichever of the two comes later.\n"
    "Exit status: 0 when stopped, when the window goes away or, with --overlay,\n"
    "when the user is back; 1 when it cannot start (no X display, no Wayland\n"
    "compositor, a compositor without layer-shell) or the Wayland compositor\n"
    "closes the connection; 2 on a bad command line.\n";

[[noreturn]] void bad_command_line(const char* program, const char* problem) {
    std::fprintf(stderr, "%s: %s (see --help)\n", program, problem);
    std::exit(2);
}

// A whole number written in decimal, or in hex after 0x, no larger than
// largest: no sign, no spaces, no octal.
bool parse_number(const char* text, unsigned long largest, unsigned long& value) {
    if (!text) return false;
    const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* digits = hex ? text + 2 : text;
    if (!std::isxdigit(static_cast<unsigned char>(digits[0]))) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoul(digits, &end, hex ? 16 : 10);
    return *end == '\0' && errno == 0 && value <= largest;
}

// A number of frames a second: digits with at most one decimal point, above
// 0 and up to largest_max_fps. No sign, exponent or spaces.
bool parse_frame_rate(const char* text, double& value) {
    if (!text || !*text) return false;
    int digits = 0, points = 0;
    for (const char* c = text; *c; ++c) {
        if (*c == '.') ++points;
        else if (std::isdigit(static_cast<unsigned char>(*c))) ++digits;
        else return false;
    }
    if (digits == 0 || points > 1) return false;
    value = std::strtod(text, nullptr);
    return value > 0 && value <= largest_max_fps;
}

// X window numbers are 32-bit and never 0.
bool parse_window_id(const char* text, Window& window) {
    unsigned long value = 0;
    if (!parse_number(text, UINT32_MAX, value) || value == 0) return false;
    window = static_cast<Window>(value);
    return true;
}

// The daemon's own options come with one dash or two.
bool is_option(const char* argument, const char* name) {
    if (argument[0] != '-') return false;
    if (argument[1] == '-') ++argument;
    return std::strcmp(argument + 1, name) == 0;
}

}  // namespace

HackOptions read_hack_command_line(int argc, char** argv, const char* hack_name,
                                   const char* effect_name) {
    HackOptions options;
    // What does not go together: the layers with each other, and either
    // with an X11 option (the first one given, named as given).
    bool overlay = false, background = false;
    const char* x11_option = nullptr;
    bool on_battery_given = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        overlay = overlay || is_option(argument, "overlay");
        background = background || is_option(argument, "background");
        if (!x11_option && (is_option(argument, "root") || is_option(argument, "window") ||
                            is_option(argument, "window-id") || is_option(argument, "display")))
            x11_option = argument;
        if (is_option(argument, "root")) {
            options.target = HackOptions::root_window;
        } else if (is_option(argument, "window")) {
            options.target = HackOptions::own_window;
        } else if (is_option(argument, "overlay")) {
            options.target = HackOptions::wayland_overlay;
        } else if (is_option(argument, "background")) {
            options.target = HackOptions::wayland_background;
        } else if (is_option(argument, "end-overlay")) {
            if (argc != 2) bad_command_line(argv[0], "--end-overlay takes no other option");
            options.target = HackOptions::end_wayland_overlay;
        } else if (is_option(argument, "window-id")) {
            if (!parse_window_id(i + 1 < argc ? argv[++i] : nullptr, options.window_id))
                bad_command_line(argv[0], "--window-id needs a window number above 0 (decimal, or hex with 0x)");
            options.target = HackOptions::given_window;
        } else if (is_option(argument, "fps")) {
            options.show_fps = true;
        } else if (is_option(argument, "delay")) {
            unsigned long microseconds = 0;
            if (!parse_number(i + 1 < argc ? argv[++i] : nullptr, largest_delay, microseconds))
                bad_command_line(argv[0], "--delay needs a number of microseconds up to 10000000");
            options.delay_microseconds = static_cast<long>(microseconds);
        } else if (is_option(argument, "max-fps")) {
            if (!parse_frame_rate(i + 1 < argc ? argv[++i] : nullptr, options.max_fps))
                bad_command_line(argv[0], "--max-fps needs a number of frames a second above 0 and up to 240");
        } else if (is_option(argument, "on-battery")) {
            const char* choice = i + 1 < argc ? argv[++i] : "";
            if (std::strcmp(choice, "pause") != 0 && std::strcmp(choice, "run") != 0)
                bad_command_line(argv[0], "--on-battery needs pause or run");
            options.run_on_battery = std::strcmp(choice, "run") == 0;
            on_battery_given = true;
        } else if (is_option(argument, "display")) {
            if (i + 1 >= argc) bad_command_line(argv[0], "--display needs a display name");
            setenv("DISPLAY", argv[++i], 1);
        } else if (is_option(argument, "help") || std::strcmp(argument, "-h") == 0) {
            std::printf(usage_text, hack_name, hack_name, hack_name, effect_name);
            std::exit(0);
        } else if (is_option(argument, "version")) {
            print_version_line(hack_name);
            std::exit(0);
        } else {
            std::fprintf(stderr, "%s: unknown option '%s' (see --help)\n", argv[0], argument);
            std::exit(2);
        }
    }
    if (overlay && background)
        bad_command_line(argv[0], "--overlay and --background cannot be used together");
    if ((overlay || background) && x11_option) {
        char problem[160];
        std::snprintf(problem, sizeof problem,
                      "%s draws on a Wayland desktop and cannot be used with %s, an X11 option",
                      overlay ? "--overlay" : "--background", x11_option);
        bad_command_line(argv[0], problem);
    }
    if (on_battery_given && !background)
        bad_command_line(argv[0], "--on-battery goes only with --background");
    if (background && options.max_fps == 0) options.max_fps = background_max_fps;
    // The daemon names its own window for --root.
    if (options.target == HackOptions::root_window &&
        parse_window_id(std::getenv("XSCREENSAVER_WINDOW"), options.window_id))
        options.target = HackOptions::given_window;
    return options;
}

#include "savers/hack_command_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char usage_text[] =
    "usage: %s [--root | --window | --window-id ID] [--fps] [--display NAME]\n"
    "\n"
    "Draws the %s effect as a hack for the X screen-saver daemon, until it is\n"
    "stopped with SIGTERM or SIGINT (exit status 0).\n"
    "\n"
    "  --root           draw on the window named by XSCREENSAVER_WINDOW, else on\n"
    "                   the root window\n"
    "  --window         draw in a window of its own (the default)\n"
    "  --window-id ID   draw in the existing window ID (decimal, or hex with 0x)\n"
    "  --fps            show the frame rate in the top left corner\n"
    "  --display NAME   the X display to use instead of DISPLAY\n"
    "  -h, --help       show this text\n"
    "\n"
    "The picture follows the window's size when it changes. Exit status: 0\n"
    "when stopped, 1 when it cannot start, 2 on a bad command line.\n";

[[noreturn]] void bad_command_line(const char* program, const char* problem) {
    std::fprintf(stderr, "%s: %s (see --help)\n", program, problem);
    std::exit(2);
}

bool parse_window_id(const char* text, Window& window) {
    char* end = nullptr;
    const unsigned long value = text ? std::strtoul(text, &end, 0) : 0;
    window = static_cast<Window>(value);
    return text && *text && *end == '\0' && value != 0;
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
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (is_option(argument, "root")) {
            options.target = HackOptions::root_window;
        } else if (is_option(argument, "window")) {
            options.target = HackOptions::own_window;
        } else if (is_option(argument, "window-id")) {
            if (!parse_window_id(i + 1 < argc ? argv[++i] : nullptr, options.window_id))
                bad_command_line(argv[0], "--window-id needs a window number");
            options.target = HackOptions::given_window;
        } else if (is_option(argument, "fps")) {
            options.show_fps = true;
        } else if (is_option(argument, "display")) {
            if (i + 1 >= argc) bad_command_line(argv[0], "--display needs a display name");
            setenv("DISPLAY", argv[++i], 1);
        } else if (is_option(argument, "help") || std::strcmp(argument, "-h") == 0) {
            std::printf(usage_text, hack_name, effect_name);
            std::exit(0);
        } else {
            std::fprintf(stderr, "%s: unknown option '%s' (see --help)\n", argv[0], argument);
            std::exit(2);
        }
    }
    // The daemon names its own window for --root.
    if (options.target == HackOptions::root_window &&
        parse_window_id(std::getenv("XSCREENSAVER_WINDOW"), options.window_id))
        options.target = HackOptions::given_window;
    return options;
}

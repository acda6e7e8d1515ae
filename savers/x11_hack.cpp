// The screen-saver front on Linux: a hack for the X screen-saver daemon. It
// draws the program's effect with the host's surface and frame step into a
// window it is given (the daemon's, the root window, or one named on the
// command line) or into a window of its own, at that window's current size,
// until SIGTERM or SIGINT. It never grabs the keyboard or the pointer and
// always talks to the X server, whatever Wayland compositor may also run.
#include <X11/Xutil.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "effects/catalogue.h"
#include "host/host.h"
#include "host/linux/monotonic_clock.h"
#include "host/linux/platform_choice.h"
#include "host/linux/x11_platform.h"
#include "host/linux/x11_session.h"
#include "host/linux/x11_window.h"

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

volatile std::sig_atomic_t stop_requested = 0;

void request_stop(int) { stop_requested = 1; }

struct HackOptions {
    enum Target { own_window, root, given_window } target = own_window;
    Window window_id = 0;
    bool show_fps = false;
};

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

HackOptions parse_options(int argc, char** argv, const char* effect_name) {
    HackOptions options;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (is_option(argument, "root")) {
            options.target = HackOptions::root;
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
            std::printf(usage_text, SAVER_NAME, effect_name);
            std::exit(0);
        } else {
            std::fprintf(stderr, "%s: unknown option '%s' (see --help)\n", argv[0], argument);
            std::exit(2);
        }
    }
    return options;
}

// The window to draw in. The daemon names its window in XSCREENSAVER_WINDOW;
// without it, --root means the screen's root window.
Window target_window(Display* display, const HackOptions& options, const char* title) {
    switch (options.target) {
        case HackOptions::given_window:
            return options.window_id;
        case HackOptions::root: {
            Window window;
            if (parse_window_id(std::getenv("XSCREENSAVER_WINDOW"), window)) return window;
            return DefaultRootWindow(display);
        }
        case HackOptions::own_window:
            break;
    }
    // An ordinary top-level window, as the layer makes one for the Win32 call.
    const HWND own = CreateWindowExA(0, nullptr, nullptr, WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                                     nullptr, nullptr, nullptr);
    const Window window = x11_window_of(own)->window;
    XStoreName(display, window, title);
    // Closing the window asks the hack to stop, like SIGTERM.
    Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &delete_window, 1);
    return window;
}

bool window_closed(Display* display) {
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage) return true;
    }
    return false;
}

// The frame rate over the last second, written over the finished frame in
// the top left corner with the server's built-in font.
struct FpsCounter {
    GC gc = nullptr;
    double since = 0.0;
    int frames = 0;
    char text[32] = "";
};

void show_fps(Display* display, Window window, FpsCounter& counter) {
    if (!counter.gc) {
        counter.gc = XCreateGC(display, window, 0, nullptr);
        XSetForeground(display, counter.gc, WhitePixel(display, DefaultScreen(display)));
        counter.since = monotonic_seconds();
    }
    ++counter.frames;
    const double now = monotonic_seconds();
    if (now - counter.since >= 1.0) {
        std::snprintf(counter.text, sizeof counter.text, "%.1f fps",
                      counter.frames / (now - counter.since));
        counter.frames = 0;
        counter.since = now;
    }
    XDrawString(display, window, counter.gc, 8, 16, counter.text,
                static_cast<int>(std::strlen(counter.text)));
}

}  // namespace

int main(int argc, char** argv) {
    const char* effect_name = std::strchr(SAVER_NAME, '-') + 1;
    const HackOptions options = parse_options(argc, argv, effect_name);
    // A hack is an X11 program: the daemon hands it X windows. It reads no
    // input: the daemon watches the user.
    choose_linux_platform(x11_platform, InputSubscription{false, false});
    struct sigaction stop = {};
    stop.sa_handler = request_stop;
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);

    Display* display = x11_session().display;
    const Window window = target_window(display, options, SAVER_NAME);
    const DisplaySurface surface =
        attach_rendering_context(handle_of(x11_window_given(display, window)));
    const ShaderProgram shader = build_shader_program(SAVER_RECORD.source_text);
    EffectClock clock = start_frames(shader);

    RECT size = {0, 0, 0, 0};
    FpsCounter fps;
    while (!stop_requested && !(options.target == HackOptions::own_window && window_closed(display))) {
        const RECT now = x11_window_size(display, window);
        if (now.right != size.right || now.bottom != size.bottom) {
            size = now;
            glViewport(0, 0, size.right, size.bottom);
        }
        draw_frame(surface, shader, clock, SAVER_RECORD.speed_factor, size);
        if (options.show_fps) show_fps(display, window, fps);
    }

    release_shader_program(shader);
    return 0;
}

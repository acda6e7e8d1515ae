// Start-up time of a program on screen: from the moment it is started to
// the moment its first frame is visible.
//
// usage: first_frame_probe [--timeout S] -- COMMAND [ARGUMENT...]
//
// Run it on an X server whose root window is black (Xvfb -br). The probe
// starts the command itself, so the clock starts at the real process start,
// and then reads a row and a column through the middle of the root window
// about every millisecond until they show a picture. A picture means many
// colours, not merely a change from black: a native program's window has no
// background and leaves the black in place until its first swap, but a
// Windows executable under Wine has its window erased in one flat colour
// before that, possibly while the rest of the screen is still black. Every
// effect's first frame has hundreds of colours along these two lines; what
// a window system paints before it has a few at most.
//
// It prints the start-up time in seconds on a line of its own as soon as it
// is known, then waits for the command and exits with its exit code, so a
// caller can press Escape once the line is there and still see how the
// program ended. SIGTERM or SIGINT ends the command too. Exit code 3 means no
// frame appeared: the command ended first, or the timeout passed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>

namespace {

volatile pid_t child = 0;

void end_child(int signal_number) {
    if (child > 0) kill(child, SIGTERM);
    signal(signal_number, SIG_DFL);
    raise(signal_number);
}

[[noreturn]] void fail(const char* message) {
    std::fprintf(stderr, "first_frame_probe: %s\n", message);
    std::exit(2);
}

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

[[noreturn]] void usage(const char* message) {
    std::fprintf(stderr,
                 "first_frame_probe: %s\n"
                 "usage: first_frame_probe [--timeout S] -- COMMAND [ARGUMENT...]\n",
                 message);
    std::exit(2);
}

// A first frame has far more colours than this along the sampled lines; an
// erased window on a black screen has two.
constexpr size_t colours_of_a_picture = 16;

// Adds the colours of the rectangle's pixels to `colours`, up to the count
// that marks a picture. Only the colour bits count: a depth-24 visual's
// pixels may carry anything in the top byte.
void collect_colours(Display* display, Window root, int x, int y, unsigned width,
                     unsigned height, std::set<unsigned long>& colours) {
    XImage* image = XGetImage(display, root, x, y, width, height, AllPlanes, ZPixmap);
    if (!image) return;
    const unsigned long colour_bits = image->red_mask | image->green_mask | image->blue_mask;
    for (unsigned row = 0; row < height && colours.size() < colours_of_a_picture; ++row)
        for (unsigned column = 0; column < width && colours.size() < colours_of_a_picture;
             ++column)
            colours.insert(XGetPixel(image, static_cast<int>(column), static_cast<int>(row)) &
                           colour_bits);
    XDestroyImage(image);
}

std::set<unsigned long> screen_colours(Display* display) {
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const unsigned width = static_cast<unsigned>(DisplayWidth(display, screen));
    const unsigned height = static_cast<unsigned>(DisplayHeight(display, screen));
    std::set<unsigned long> colours;
    collect_colours(display, root, 0, static_cast<int>(height / 2), width, 1, colours);
    collect_colours(display, root, static_cast<int>(width / 2), 0, 1, height, colours);
    return colours;
}

bool screen_is_black(Display* display) {
    const std::set<unsigned long> colours = screen_colours(display);
    return colours.size() == 1 && *colours.begin() == 0;
}

bool screen_shows_a_picture(Display* display) {
    return screen_colours(display).size() >= colours_of_a_picture;
}

int exit_code_of(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
    double timeout = 60.0;
    int index = 1;
    for (; index < argc && std::strcmp(argv[index], "--") != 0; index += 2) {
        if (index + 1 >= argc) usage("an option lacks its value");
        if (std::strcmp(argv[index], "--timeout") != 0) usage("unknown option");
        timeout = std::atof(argv[index + 1]);
        if (!(timeout > 0.0)) usage("the timeout must be a positive number of seconds");
    }
    if (index + 1 >= argc) usage("no command to start");
    char** command = argv + index + 1;

    Display* display = XOpenDisplay(nullptr);
    if (!display) fail("cannot open the X display");
    if (!screen_is_black(display))
        fail("the screen is not black before the start; run on Xvfb -br with nothing shown");
    // The command must not inherit, and so keep open, the probe's connection.
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);

    signal(SIGTERM, end_child);
    signal(SIGINT, end_child);
    const double started = now();
    const pid_t pid = fork();
    if (pid < 0) fail("cannot start the command");
    if (pid == 0) {
        execvp(command[0], command);
        std::fprintf(stderr, "first_frame_probe: cannot run %s: %s\n", command[0],
                     std::strerror(errno));
        _exit(127);
    }
    child = pid;

    int status = 0;
    for (;;) {
        if (screen_shows_a_picture(display)) {
            std::printf("%.3f\n", now() - started);
            std::fflush(stdout);
            break;
        }
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "first_frame_probe: the command ended with code %d before "
                                 "showing a frame\n", exit_code_of(status));
            return 3;
        }
        if (now() - started > timeout) {
            std::fprintf(stderr, "first_frame_probe: no frame within %.0f s\n", timeout);
            kill(pid, SIGTERM);
            waitpid(pid, &status, 0);
            return 3;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    XCloseDisplay(display);

    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return exit_code_of(status);
}

// A plain X window for the hack tests to hand over: x11_test_window X Y W H
// maps an override-redirect window there (no window manager moves it),
// prints its id in hex and stays until it is killed. SIGUSR1 makes it
// destroy the window and stay connected, as the screen-saver daemon does
// when it deactivates: it prints "destroyed" once the server has done it.
#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: x11_test_window X Y WIDTH HEIGHT\n");
        return 2;
    }
    sigset_t destroy_request;
    sigemptyset(&destroy_request);
    sigaddset(&destroy_request, SIGUSR1);
    sigprocmask(SIG_BLOCK, &destroy_request, nullptr);

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11_test_window: cannot open the X display\n");
        return 1;
    }
    XSetWindowAttributes attributes = {};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
    const Window window = XCreateWindow(
        display, DefaultRootWindow(display), std::atoi(argv[1]), std::atoi(argv[2]),
        static_cast<unsigned>(std::atoi(argv[3])), static_cast<unsigned>(std::atoi(argv[4])), 0,
        CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel,
        &attributes);
    XMapRaised(display, window);
    XSync(display, False);
    std::printf("0x%lx\n", window);
    std::fflush(stdout);

    int signal_number = 0;
    sigwait(&destroy_request, &signal_number);
    XDestroyWindow(display, window);
    XSync(display, False);
    std::printf("destroyed\n");
    std::fflush(stdout);
    for (;;) pause();
}

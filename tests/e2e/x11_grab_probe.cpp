// Whether the keyboard and the pointer are free: x11_grab_probe grabs both on
// the root window and lets them go again. Exit code 0 when both grabs
// succeed, 1 when another client holds either (a screen-saver hack must
// never grab them), 2 without a display.
#include <X11/Xlib.h>

#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11_grab_probe: cannot open the X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    const int keyboard =
        XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    const int pointer = XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync,
                                     GrabModeAsync, None, None, CurrentTime);
    XUngrabKeyboard(display, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    XCloseDisplay(display);
    std::printf("keyboard grab %s, pointer grab %s\n", keyboard == GrabSuccess ? "free" : "held",
                pointer == GrabSuccess ? "free" : "held");
    return keyboard == GrabSuccess && pointer == GrabSuccess ? 0 : 1;
}

// Asks a top-level X window to close, as a window manager's close button
// does: x11_close_request NAME sends WM_DELETE_WINDOW to the one window on
// the root whose name ends in " NAME" (a desktop's output drawn in an X
// window is named after the output). Exit code 0 when sent, 1 when no such
// window takes part in that protocol, 2 without a display or a name.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The window's name as the desktop's windows give it: _NET_WM_NAME in UTF-8,
// else WM_NAME.
std::string name_of(Display* display, Window window) {
    const Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8_string = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long length = 0, left = 0;
    unsigned char* value = nullptr;
    std::string name;
    if (XGetWindowProperty(display, window, net_wm_name, 0, 1024, False, utf8_string, &type,
                           &format, &length, &left, &value) == Success &&
        value && type == utf8_string && format == 8)
        name.assign(reinterpret_cast<const char*>(value), length);
    if (value) XFree(value);
    char* fetched = nullptr;
    if (name.empty() && XFetchName(display, window, &fetched) && fetched) name = fetched;
    if (fetched) XFree(fetched);
    return name;
}

bool name_ends_with(Display* display, Window window, const std::string& ending) {
    const std::string whole = name_of(display, window);
    return whole.size() >= ending.size() &&
           whole.compare(whole.size() - ending.size(), ending.size(), ending) == 0;
}

bool takes_part(Display* display, Window window, Atom delete_window) {
    Atom* protocols = nullptr;
    int count = 0;
    if (!XGetWMProtocols(display, window, &protocols, &count)) return false;
    bool found = false;
    for (int index = 0; index < count; ++index) found = found || protocols[index] == delete_window;
    XFree(protocols);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || !*argv[1]) {
        std::fprintf(stderr, "usage: x11_close_request NAME\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11_close_request: cannot open the X display\n");
        return 2;
    }
    const std::string ending = std::string(" ") + argv[1];
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    std::vector<Window> named;
    for (unsigned index = 0; index < count; ++index)
        if (name_ends_with(display, children[index], ending) &&
            takes_part(display, children[index], delete_window))
            named.push_back(children[index]);
    if (children) XFree(children);
    if (named.size() != 1) {
        std::fprintf(stderr, "x11_close_request: %zu windows named ...%s take close requests\n",
                     named.size(), ending.c_str());
        XCloseDisplay(display);
        return 1;
    }
    XEvent request = {};
    request.xclient.type = ClientMessage;
    request.xclient.window = named.front();
    request.xclient.message_type = protocols;
    request.xclient.format = 32;
    request.xclient.data.l[0] = static_cast<long>(delete_window);
    request.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, named.front(), False, NoEventMask, &request);
    XSync(display, False);
    XCloseDisplay(display);
    std::printf("asked the window named ...%s to close\n", ending.c_str());
    return 0;
}

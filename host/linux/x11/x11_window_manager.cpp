// Talking to an X window manager through the extended window manager hints
// and the older hints most managers still honour.
#include "x11_window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <errno.h>

namespace {

// The window that a property of another window names, or None.
Window window_named_by(Display* display, Window holder, Atom property) {
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char* value = nullptr;
    Window named = None;
    if (XGetWindowProperty(display, holder, property, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &remaining, &value) == Success &&
        type == XA_WINDOW && format == 32 && count == 1)
        named = *reinterpret_cast<Window*>(value);
    if (value) XFree(value);
    return named;
}

// The motif hints' layout: flags, functions, decorations, input mode, status.
constexpr unsigned long motif_decorations_flag = 1ul << 1;
constexpr int motif_hint_count = 5;

}  // namespace

bool x11_window_manager_runs(Display* display) {
    // A running manager names its check window on the root window, and the
    // check window names itself: a name left behind by a manager that has
    // gone names a window that no longer does.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window named = window_named_by(display, DefaultRootWindow(display), check);
    if (named == None) return false;
    // The check window may be gone, which is an X error; it is caught here,
    // where it only means "no manager".
    XSync(display, False);
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler([](Display*, XErrorEvent*) {
        return 0;
    });
    const Window named_again = window_named_by(display, named, check);
    XSync(display, False);
    XSetErrorHandler(previous);
    return named_again == named;
}

void x11_ask_for_frameless(Display* display, Window window, bool full_screen) {
    if (full_screen) {
        const Atom state = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM,
                        32, PropModeReplace, reinterpret_cast<const unsigned char*>(&state), 1);
    }
    const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    const unsigned long no_decorations[motif_hint_count] = {motif_decorations_flag, 0, 0, 0, 0};
    XChangeProperty(display, window, motif, motif, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(no_decorations), motif_hint_count);

    XWMHints hints = {};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(display, window, &hints);
    // Named after the program, so that a task list shows which one it is.
    char* name = program_invocation_short_name;
    XClassHint class_hint = {name, name};
    XSetClassHint(display, window, &class_hint);
    XStoreName(display, window, name);
}

void x11_ask_for_close_requests(Display* display, Window window) {
    Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &delete_window, 1);
}

bool x11_is_close_request(Display* display, const XClientMessageEvent& message) {
    return message.message_type == XInternAtom(display, "WM_PROTOCOLS", False) &&
           message.format == 32 &&
           static_cast<Atom>(message.data.l[0]) == XInternAtom(display, "WM_DELETE_WINDOW", False);
}

void x11_ask_for_full_screen(Display* display, Window window) {
    XEvent request = {};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = 1;  // add
    request.xclient.data.l[1] =
        static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    request.xclient.data.l[3] = 1;  // from an application
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
}

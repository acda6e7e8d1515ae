// Windows over Xlib: a popup window is a frameless window that no window
// manager moves, decorates or stacks below its panels; a maximised one covers
// the whole screen. The display mode is never touched.
#include "host/linux/win32_api.h"
#include "host/linux/x11_display.h"
#include "host/linux/x11_handles.h"

namespace {

Bool is_map_notify_of(Display*, XEvent* event, XPointer window) {
    return event->type == MapNotify &&
           event->xmap.window == *reinterpret_cast<Window*>(window);
}

}  // namespace

HWND CreateWindowExA(DWORD, LPCSTR, LPCSTR, DWORD style, int x, int y, int width, int height,
                     HWND, HMENU, HINSTANCE, LPVOID) {
    Display* display = x11_display();
    const int screen = DefaultScreen(display);
    if (style & WS_MAXIMIZE) {
        x = 0;
        y = 0;
        width = DisplayWidth(display, screen);
        height = DisplayHeight(display, screen);
    }

    XSetWindowAttributes attributes = {};
    attributes.background_pixmap = None;  // nothing is painted before the first frame
    attributes.border_pixel = 0;
    attributes.override_redirect = (style & WS_POPUP) ? True : False;
    attributes.event_mask = StructureNotifyMask;
    const Window window = XCreateWindow(
        display, RootWindow(display, screen), x, y, static_cast<unsigned>(width),
        static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
        CWBackPixmap | CWBorderPixel | CWOverrideRedirect | CWEventMask, &attributes);

    if (style & WS_VISIBLE) {
        // Visible means on screen when this returns, as on Windows.
        XMapRaised(display, window);
        XEvent mapped;
        Window target = window;
        XIfEvent(display, &mapped, is_map_notify_of, reinterpret_cast<XPointer>(&target));
    }
    // No further window events are wanted: nothing ever reads them.
    XSelectInput(display, window, NoEventMask);

    XWindowAttributes created;
    XGetWindowAttributes(display, window, &created);
    return new HWND__{window, HDC__{display, window, XVisualIDFromVisual(created.visual), nullptr}};
}

HDC GetDC(HWND window) { return &window->device_context; }

BOOL GetWindowRect(HWND window, RECT* rect) {
    Display* display = window->device_context.display;
    Window root;
    int x, y;
    unsigned width, height, border, depth;
    XGetGeometry(display, window->window, &root, &x, &y, &width, &height, &border, &depth);
    Window child;
    XTranslateCoordinates(display, window->window, root, 0, 0, &x, &y, &child);
    rect->left = x;
    rect->top = y;
    rect->right = x + static_cast<LONG>(width);
    rect->bottom = y + static_cast<LONG>(height);
    return TRUE;
}

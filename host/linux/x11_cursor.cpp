// The cursor over the X fixes extension, which hides it on the whole screen
// for as long as this client is connected, so it comes back by itself when
// the process ends.
#include <X11/extensions/Xfixes.h>

#include "host/linux/win32_api.h"
#include "host/linux/x11_display.h"

int ShowCursor(BOOL show) {
    // Windows keeps a display count: the cursor shows while it is 0 or more.
    static int display_count = 0;
    static bool hidden = false;
    display_count += show ? 1 : -1;

    Display* display = x11_display();
    int event_base, error_base, major = 4, minor = 0;
    if (!XFixesQueryExtension(display, &event_base, &error_base) ||
        !XFixesQueryVersion(display, &major, &minor) || major < 4)
        return display_count;
    const bool hide = display_count < 0;
    if (hide != hidden) {
        if (hide)
            XFixesHideCursor(display, DefaultRootWindow(display));
        else
            XFixesShowCursor(display, DefaultRootWindow(display));
        XFlush(display);
        hidden = hide;
    }
    return display_count;
}

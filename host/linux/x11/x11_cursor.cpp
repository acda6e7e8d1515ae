/*
 * Hides or shows the pointer through XFixes, but only when the server offers that extension at
 * version 4 or later; otherwise nothing changes.
 */
#include "x11_cursor.h"

#include <X11/extensions/Xfixes.h>

void x11_hide_cursor(Display* display, bool hidden) {
    int event_base, error_base, major = 4, minor = 0;
    if (!XFixesQueryExtension(display, &event_base, &error_base) ||
        !XFixesQueryVersion(display, &major, &minor) || major < 4)
        return;
    if (hidden)
        XFixesHideCursor(display, DefaultRootWindow(display));
    else
        XFixesShowCursor(display, DefaultRootWindow(display));
    // Flushed now, because no later call may flush the request.
    XFlush(display);
}

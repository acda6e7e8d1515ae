// The calls that differ between the GNOME Shell versions the extension
// runs on (43 to 51), each in one place; everything else is the same in
// all of them.

import cairo from 'gi://cairo';
import Meta from 'gi://Meta';
import * as Config from 'resource:///org/gnome/shell/misc/config.js';

const shellMajor = Number.parseInt(Config.PACKAGE_VERSION, 10);

// A stage view's rectangle on the stage: filled into a cairo rectangle
// before 45, returned (as a Mtk.Rectangle) from 45 on.
export function viewLayout(view) {
    if (shellMajor >= 45)
        return view.get_layout();
    const layout = new cairo.RectangleInt();
    view.get_layout(layout);
    return layout;
}

// A function to run once before the next redraw: Meta's own before 44, the
// compositor's list of them from 44 on.
export function addLater(type, callback) {
    return Meta.later_add ? Meta.later_add(type, callback)
        : global.compositor.get_laters().add(type, callback);
}

export function removeLater(id) {
    if (Meta.later_remove)
        Meta.later_remove(id);
    else
        global.compositor.get_laters().remove(id);
}

// The pointer's tracker: the display's before 44, the backend's after.
export function cursorTracker() {
    return global.backend.get_cursor_tracker?.() ??
        Meta.CursorTracker.get_for_display(global.display);
}

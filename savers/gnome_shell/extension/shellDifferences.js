// The calls that differ between the GNOME Shell versions the extension
// runs on (43 to 51), each in one place; everything else is the same in
// all of them.

import Clutter from 'gi://Clutter';
import GObject from 'gi://GObject';
import Meta from 'gi://Meta';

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

// The signal an actor gives when a child is added to it: its container's
// 'actor-added' before 46, its own 'child-added' from 46 on.
export function childAddedSignal() {
    return GObject.signal_lookup('child-added', Clutter.Actor) ? 'child-added' : 'actor-added';
}

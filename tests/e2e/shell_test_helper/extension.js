// For the tests only: puts the Shell in unsafe mode, so that its Eval and
// Screenshot methods answer, and gives the test steps run through Eval a
// few helpers as global.plasmaTest. Written once, as an ES module, like the
// extension; the build writes its GNOME Shell 43-44 form too.

import Clutter from 'gi://Clutter';
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import Meta from 'gi://Meta';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import {WorkspaceBackground} from 'resource:///org/gnome/shell/ui/workspace.js';

const extensionUuid = 'plasma-effects@plasma.invalid';

// The extension's settings, from the schema it carries or, installed for
// the whole system, from the system's schemas.
function settings() {
    const extension = Main.extensionManager.lookup(extensionUuid);
    const schemas = extension.dir.get_child('schemas');
    const source = schemas.query_exists(null)
        ? Gio.SettingsSchemaSource.new_from_directory(schemas.get_path(),
            Gio.SettingsSchemaSource.get_default(), false)
        : Gio.SettingsSchemaSource.get_default();
    return new Gio.Settings({settings_schema: source.lookup('org.gnome.shell.extensions.plasma', false)});
}

let keyboard = null;
let pointer = null;

function now() {
    return GLib.get_monotonic_time();
}

function seat() {
    const backend = global.stage.context?.get_backend?.() ?? Clutter.get_default_backend();
    return backend.get_default_seat();
}

// Whether the Shell shows the pointer: its tracker is the display's before
// GNOME Shell 44, the backend's after.
function pointerVisible() {
    const tracker = global.backend.get_cursor_tracker?.() ??
        Meta.CursorTracker.get_for_display(global.display);
    return tracker.get_pointer_visible();
}

function tapKey(keyval) {
    keyboard.notify_keyval(now(), keyval, Clutter.KeyState.PRESSED);
    keyboard.notify_keyval(now(), keyval, Clutter.KeyState.RELEASED);
}

function movePointer(dx, dy) {
    pointer.notify_relative_motion(now(), dx, dy);
}

function placePointer(x, y) {
    pointer.notify_absolute_motion(now(), x, y);
}

// Every actor under the stage, by its type and name, one a line, for
// comparing the stage before and after.
function stageActors() {
    const lines = [];
    const walk = (actor, depth) => {
        lines.push(`${' '.repeat(depth)}${actor.constructor.name} ${actor.name ?? ''}`);
        actor.get_children().forEach(child => walk(child, depth + 1));
    };
    walk(global.stage, 0);
    return lines.join('\n');
}

// Which monitors' wallpaper pictures draw, in the monitors' order.
function wallpaperShown() {
    const wallpaper = Main.layoutManager._backgroundGroup.get_children()
        .find(actor => actor.name === 'plasma-wallpaper');
    return wallpaper ? wallpaper.get_children().map(actor => actor.visible).join(' ') : 'none';
}

function saverShown() {
    return Main.uiGroup.get_children().some(actor => actor.name === 'plasma-saver' && actor.visible);
}

// The stage's frames painted so far, counted from the first call.
let framesPainted = null;
function paintedFrames() {
    if (framesPainted === null) {
        framesPainted = 0;
        global.stage.connect('after-paint', () => framesPainted++);
    }
    return framesPainted;
}

// The largest workspace preview the overview shows: the screenshot's
// rectangle, whole pixels inside what its background shows, and where that
// rectangle's corner lies in its monitor's picture drawn scaled into the
// preview's background group, with the scale (the group's drawn size over
// the monitor's); the monitor's size. Taken from the Shell's own layout,
// not from the pictures: "X Y W H monitor-X monitor-Y scale WxH", or "none".
function workspacePreview() {
    const found = [];
    const walk = actor => {
        if (actor instanceof WorkspaceBackground && actor.mapped)
            found.push(actor);
        actor.get_children().forEach(walk);
    };
    walk(Main.layoutManager.overviewGroup);
    const box = actor => [...actor.get_transformed_position(), ...actor.get_transformed_size()];
    const preview = found.sort((one, other) => box(other)[2] - box(one)[2])[0];
    if (!preview)
        return 'none';
    const monitor = Main.layoutManager.monitors[preview.monitor_index];
    const [clipX, clipY, clipWidth, clipHeight] = box(preview._bin);
    const [groupX, groupY, groupWidth] = box(preview._backgroundGroup);
    const scale = groupWidth / monitor.width;
    const [x, y] = [Math.ceil(clipX), Math.ceil(clipY)];
    const width = Math.floor(clipX + clipWidth) - x;
    const height = Math.floor(clipY + clipHeight) - y;
    return [x, y, width, height, (x - groupX) / scale, (y - groupY) / scale, scale,
        `${monitor.width}x${monitor.height}`].join(' ');
}

function monitors() {
    return Main.layoutManager.monitors.map(m => `${m.x} ${m.y} ${m.width} ${m.height}`).join(';');
}

export default class Helper extends Extension {
    enable() {
        // No banner (such as the one unsafe mode shows) over the pictures.
        Main.messageTray.bannerBlocked = true;
        global.context.unsafe_mode = true;
        // Made long before their first event: the first key of a device
        // made just before it is lost.
        keyboard = seat().create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
        pointer = seat().create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
        global.plasmaTest = {
            settings, tapKey, movePointer, placePointer, stageActors, monitors, wallpaperShown,
            saverShown, paintedFrames, workspacePreview, pointerVisible,
        };
        global.plasmaTestReady = true;
    }

    disable() {
    }
}

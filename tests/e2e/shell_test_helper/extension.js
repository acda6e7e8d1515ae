'use strict';
/* exported init */

// For the tests only: puts the Shell in unsafe mode, so that its Eval and
// Screenshot methods answer, and gives the test steps run through Eval a
// few helpers as global.plasmaTest.

const {Clutter, Gio, GLib} = imports.gi;
const Main = imports.ui.main;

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
    return Clutter.get_default_backend().get_default_seat();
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

function monitors() {
    return Main.layoutManager.monitors.map(m => `${m.x} ${m.y} ${m.width} ${m.height}`).join(';');
}

class Helper {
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
            saverShown, paintedFrames,
        };
        global.plasmaTestReady = true;
    }

    disable() {
    }
}

function init() {
    return new Helper();
}

// The live wallpaper: the chosen effect as the desktop background on every
// monitor, each at its own size in pixels, all at the time of one clock, at
// most frame-cap frames a second. Above the normal background actors and
// below every window, in the Shell's background group, which the window
// manager keeps under the windows. The clock starts again at 0 with each
// effect chosen, as the effect's program would. A monitor with a fullscreen window, and
// every monitor while the computer runs on battery, draws nothing: the
// normal background shows there, and with nothing to draw no frame is asked.
// Under the screen saver it is paused and draws nothing either. The
// overview's workspace previews show the same moving pictures, scaled down.

import Clutter from 'gi://Clutter';
import GLib from 'gi://GLib';
import Meta from 'gi://Meta';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import {EffectClock, findEffect, pictureOnEachMonitor} from './effectSurface.js';
import {childAddedSignal} from './shellDifferences.js';
import {WorkspacePreviews} from './workspacePreviews.js';

export class Wallpaper {
    constructor(settings, power) {
        this._settings = settings;
        this._power = power;
        this._clock = new EffectClock();
        this._effect = findEffect(settings.get_string('effect'));
        this._surfaces = [];
        this._timer = 0;
        this._paused = false;

        this._group = new Clutter.Actor({name: 'plasma-wallpaper'});
        // The desktop's background group, the one under the windows'
        // actors, which the window manager keeps below them.
        const backgrounds = global.window_group.get_children()
            .find(actor => actor instanceof Meta.BackgroundGroup);
        this._backgrounds = backgrounds;
        backgrounds.add_child(this._group);
        // The layout manager adds a monitor's new background actors as it
        // makes them: the pictures stay above.
        backgrounds.connectObject(childAddedSignal(),
            () => backgrounds.set_child_above_sibling(this._group, null), this);

        Main.layoutManager.connectObject('monitors-changed', () => this._followMonitors(), this);
        global.display.connectObject('in-fullscreen-changed', () => this._sync(), this);
        power.connectChanged(() => this._sync(), this);
        settings.connectObject(
            'changed::effect', () => this._setEffect(),
            'changed::frame-cap', () => this._restartTimer(), this);
        // New previews show the clock's time at once, not time 0 until the
        // next frame.
        this._previews = new WorkspacePreviews(this._effect, () => {
            this._sync();
            this._frame();
        });
        this._followMonitors();
    }

    _followMonitors() {
        this._surfaces = pictureOnEachMonitor(this._group, this._effect, this._surfaces);
        this._sync();
    }

    // Another effect starts as its program would, at effect time 0.
    _setEffect() {
        this._effect = findEffect(this._settings.get_string('effect'));
        this._clock = new EffectClock();
        this._surfaces.forEach(surface => surface.setEffect(this._effect));
        this._previews.setEffect(this._effect);
        this._frame();
    }

    // While paused (under the screen saver) nothing draws.
    setPaused(paused) {
        this._paused = paused;
        this._sync();
    }

    // Which monitors draw, and whether any frame is wanted at all.
    _sync() {
        const drawNothing = this._paused || this._power.onBattery;
        for (const surface of this._surfaces) {
            surface.actor.visible = !drawNothing &&
                !global.display.get_monitor_in_fullscreen(surface.monitor.index);
        }
        this._previews.setShown(!drawNothing);
        const drawing = this._shownSurfaces().length > 0;
        if (drawing && !this._timer)
            this._startTimer();
        else if (!drawing)
            this._stopTimer();
    }

    _startTimer() {
        const cap = Math.max(1, this._settings.get_uint('frame-cap'));
        this._timer = GLib.timeout_add(GLib.PRIORITY_DEFAULT, Math.round(1000 / cap), () => {
            this._frame();
            return GLib.SOURCE_CONTINUE;
        });
        this._frame();
    }

    _stopTimer() {
        if (this._timer)
            GLib.source_remove(this._timer);
        this._timer = 0;
    }

    _restartTimer() {
        this._stopTimer();
        this._sync();
    }

    _frame() {
        const effectTime = this._clock.advance(this._effect.speed);
        this._shownSurfaces().forEach(surface => surface.show(effectTime));
    }

    // The pictures that draw: the monitors' and the previews'.
    _shownSurfaces() {
        return this._surfaces.concat(this._previews.surfaces)
            .filter(surface => surface.actor.visible);
    }

    destroy() {
        this._stopTimer();
        this._backgrounds.disconnectObject(this);
        Main.layoutManager.disconnectObject(this);
        global.display.disconnectObject(this);
        this._power.disconnectChanged(this);
        this._settings.disconnectObject(this);
        this._previews.destroy();
        this._group.destroy();
        this._surfaces = [];
        this._backgrounds = null;
    }
}

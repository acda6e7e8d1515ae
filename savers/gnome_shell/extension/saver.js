// The idle screen saver: after idle-seconds without input, by the Shell's
// own idle monitor, the effect covers every monitor above the windows and
// the top bar, with the cursor hidden, drawn at the monitors' own rate from
// effect time 0; monitors that come, go or change while it shows are
// covered again at their size, the clock going on. Any key, button,
// scroll, touch, or a pointer movement of more than 10 pixels from where
// the pointer was when it started ends it, and no input reaches a window
// meanwhile: the saver holds the Shell's grab until the key or button that
// ended it is released. It creates no inhibitor and never resets the idle
// time, so GNOME's own blank fade and lock come at their time: the fade's
// shade stays above the saver, and the lock screen ends it.

import Clutter from 'gi://Clutter';
import GLib from 'gi://GLib';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import {EffectClock, findEffect, pictureOnEachMonitor} from './effectSurface.js';
import {cursorTracker} from './shellDifferences.js';

// Farther than this from its starting place, in logical pixels, a pointer
// ends the saver; nearer, it is a table's or a mouse's jitter.
const POINTER_TRAVEL = 10;
// Without the release of the key or button that ended it, the grab goes
// after this long.
const RELEASE_WAIT_MS = 1000;

const ENDING_INPUT = new Set([
    Clutter.EventType.KEY_PRESS, Clutter.EventType.BUTTON_PRESS, Clutter.EventType.SCROLL,
    Clutter.EventType.TOUCH_BEGIN, Clutter.EventType.PAD_BUTTON_PRESS,
]);
const RELEASES = new Set([
    Clutter.EventType.KEY_RELEASE, Clutter.EventType.BUTTON_RELEASE,
    Clutter.EventType.TOUCH_END, Clutter.EventType.TOUCH_CANCEL,
    Clutter.EventType.PAD_BUTTON_RELEASE,
]);

export class Saver {
    // onActiveChanged(active): called when the saver starts and ends.
    constructor(settings, onActiveChanged) {
        this._settings = settings;
        this._onActiveChanged = onActiveChanged;
        this._idleMonitor = global.backend.get_core_idle_monitor();
        this._watch = 0;
        this._cover = null;
        this._grab = null;
        this._releaseTimer = 0;
        this._cursorTracker = cursorTracker();
        settings.connectObject(
            'changed::saver', () => this._arm(),
            'changed::idle-seconds', () => this._arm(),
            'changed::effect', () => this._setEffect(), this);
        Main.layoutManager.connectObject('monitors-changed', () => {
            if (this._cover)
                this._coverMonitors();
        }, this);
        Main.screenShield?.connectObject('active-changed', () => {
            if (Main.screenShield.active)
                this._end();
        }, this);
        this._arm();
    }

    get active() {
        return this._cover !== null;
    }

    _arm() {
        if (this._watch)
            this._idleMonitor.remove_watch(this._watch);
        this._watch = 0;
        if (this._settings.get_boolean('saver')) {
            this._watch = this._idleMonitor.add_idle_watch(
                this._settings.get_uint('idle-seconds') * 1000, () => this._start());
        } else {
            this._end();
        }
    }

    _start() {
        if (this._cover || Main.screenShield?.active)
            return;
        this._effect = findEffect(this._settings.get_string('effect'));
        this._clock = new EffectClock();
        this._cover = new Clutter.Actor({name: 'plasma-saver', reactive: true});
        this._surfaces = [];
        this._coverMonitors();
        // At the top of the Shell's interface; the lightboxes of the blank
        // fade move themselves above whatever is added there.
        Main.uiGroup.add_child(this._cover);
        this._grab = Main.pushModal(this._cover);
        this._cover.connect('captured-event', (actor, event) => this._onEvent(event));
        [this._pointerX, this._pointerY] = global.get_pointer();
        this._cursorTracker.set_pointer_visible(false);

        this._timeline = new Clutter.Timeline({actor: this._cover, duration: 1000, repeat_count: -1});
        this._timeline.connect('new-frame', () => {
            const effectTime = this._clock.advance(this._effect.speed);
            this._surfaces.forEach(surface => surface.show(effectTime));
        });
        this._timeline.start();
        this._onActiveChanged(true);
    }

    // A picture for each monitor as it is now, at the clock's time.
    _coverMonitors() {
        this._surfaces = pictureOnEachMonitor(this._cover, this._effect, this._surfaces);
        this._surfaces.forEach(surface => surface.show(this._clock.effectTime));
    }

    _setEffect() {
        if (!this._cover)
            return;
        this._effect = findEffect(this._settings.get_string('effect'));
        this._surfaces.forEach(surface => surface.setEffect(this._effect));
    }

    _onEvent(event) {
        const type = event.type();
        if (this._releaseTimer) {
            if (RELEASES.has(type))
                this._release();
        } else if (ENDING_INPUT.has(type)) {
            this._hide();
            this._releaseTimer = GLib.timeout_add(GLib.PRIORITY_DEFAULT, RELEASE_WAIT_MS, () => {
                this._releaseTimer = 0;
                this._release();
                return GLib.SOURCE_REMOVE;
            });
        } else if (type === Clutter.EventType.MOTION) {
            const [x, y] = event.get_coords();
            if (Math.hypot(x - this._pointerX, y - this._pointerY) > POINTER_TRAVEL)
                this._end();
        }
        return Clutter.EVENT_STOP;
    }

    // The picture goes at once; the grab stays for the release to come.
    _hide() {
        this._timeline?.stop();
        this._cover.hide();
        this._cursorTracker.set_pointer_visible(true);
    }

    _release() {
        if (this._releaseTimer)
            GLib.source_remove(this._releaseTimer);
        this._releaseTimer = 0;
        this._end();
    }

    _end() {
        if (!this._cover)
            return;
        if (this._releaseTimer)
            GLib.source_remove(this._releaseTimer);
        this._releaseTimer = 0;
        this._timeline.stop();
        this._timeline = null;
        Main.popModal(this._grab);
        this._grab = null;
        this._cover.destroy();
        this._cover = null;
        this._surfaces = [];
        this._cursorTracker.set_pointer_visible(true);
        this._onActiveChanged(false);
    }

    destroy() {
        this._end();
        if (this._watch)
            this._idleMonitor.remove_watch(this._watch);
        this._watch = 0;
        this._settings.disconnectObject(this);
        Main.layoutManager.disconnectObject(this);
        Main.screenShield?.disconnectObject(this);
    }
}

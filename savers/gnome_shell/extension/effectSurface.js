// One monitor's picture of an effect: an actor the size of the monitor that
// draws itself straight into the frame through a Cogl pipeline of its own,
// whose whole fragment stage is the effect's text, and the clock the
// pictures share.

import Clutter from 'gi://Clutter';
import Cogl from 'gi://Cogl';
import GLib from 'gi://GLib';
import GObject from 'gi://GObject';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import {effects, snippetReplace, windowCoordinateUniforms} from './effects.js';

// The named effect's record (name, speed, text); the first one for a name
// the settings should not hold.
export function findEffect(name) {
    return effects.find(effect => effect.name === name) ?? effects[0];
}

// The programs' clock: each frame adds the seconds since the last one times
// the speed factor, summed in double precision and kept in single, which
// is what the text receives.
export class EffectClock {
    constructor() {
        this._last = GLib.get_monotonic_time();
        this.effectTime = 0;
    }

    advance(speed) {
        const now = GLib.get_monotonic_time();
        this.effectTime = Math.fround(this.effectTime + (now - this._last) / 1e6 * speed);
        this._last = now;
        return this.effectTime;
    }
}

// The monitor whose rectangle holds the stage's point (x, y): the one whose
// view the actor there is painted into.
function monitorAt(x, y) {
    return Main.layoutManager.monitors.find(monitor => x >= monitor.x && y >= monitor.y &&
        x < monitor.x + monitor.width && y < monitor.y + monitor.height);
}

// Each effect's snippet, made once for as long as the Shell runs: Cogl keeps
// a built program for each set of snippets it has drawn, told apart by the
// snippet objects themselves, so a snippet made again (another monitor, the
// extension turned off and on) would build the text again and keep one more
// program each time. Pipelines made from it share the one program.
const snippets = new Map();
function snippetFor(effect) {
    if (!snippets.has(effect.name)) {
        const snippet = Cogl.Snippet.new(Cogl.SnippetHook.FRAGMENT, effect.text, null);
        snippet.set_replace(snippetReplace);
        snippets.set(effect.name, snippet);
    }
    return snippets.get(effect.name);
}

// The actor that draws the picture. Before each paint it places the
// picture: its size in pixels (b, c), the monitor's that it shows, and the
// uniforms that turn the framebuffer's coordinates into the picture's own
// window coordinates, from the framebuffer it is drawn into this time (a
// monitor's own, rows upward, or an offscreen one, rows downward), the
// actor's place on the monitor's view and the size it is drawn at there:
// the monitor's on the desktop, smaller in the overview's workspace
// previews, where the whole picture is drawn scaled down. A screenshot of an
// area other than a monitor or the whole stage shows the picture misplaced.
const EffectActor = GObject.registerClass(
class PlasmaEffectActor extends Clutter.Actor {
    _init(effect) {
        super._init();
        this._effect = effect;
        this._pipeline = null;
        this._locations = null;
        this._effectTime = 0;
        // The picture's size in logical pixels: its monitor's.
        this.pictureSize = null;
    }

    setEffect(effect) {
        this._effect = effect;
        this._pipeline = null;
        this.queue_redraw();
    }

    setEffectTime(effectTime) {
        this._effectTime = effectTime;
        this.queue_redraw();
    }

    // Drawn within its allocation and nowhere else.
    vfunc_get_paint_volume(volume) {
        return volume.set_from_allocation(this);
    }

    // Drawn straight into the framebuffer being painted, the actor's
    // transformation already applied to it.
    vfunc_paint(paintContext) {
        const framebuffer = paintContext.get_framebuffer();
        const pipeline = this._pipelineFor(framebuffer.get_context());
        if (!this._place(framebuffer, pipeline))
            return;
        pipeline.set_uniform_1f(this._locations.a, this._effectTime);
        const [width, height] = this.get_allocation_box().get_size();
        framebuffer.draw_rectangle(pipeline, 0, 0, width, height);
    }

    // Its own pipeline, whose uniforms no other picture shares: the Cogl
    // context's, made at the first paint.
    _pipelineFor(context) {
        if (!this._pipeline) {
            this._pipeline = Cogl.Pipeline.new(context);
            this._pipeline.add_snippet(snippetFor(this._effect));
            const location = name => this._pipeline.get_uniform_location(name);
            this._locations = {
                a: location('a'), b: location('b'), c: location('c'),
                left: location(windowCoordinateUniforms.left),
                base: location(windowCoordinateUniforms.base),
                upward: location(windowCoordinateUniforms.upward),
                scale: location(windowCoordinateUniforms.scale),
            };
        }
        return this._pipeline;
    }

    // Whether the picture has a place: a view of a monitor and a size.
    _place(framebuffer, pipeline) {
        const [x, y] = this.get_transformed_position();
        const [drawnWidth, drawnHeightOnStage] = this.get_transformed_size();
        const monitor = monitorAt(x + drawnWidth / 2, y + drawnHeightOnStage / 2);
        if (!monitor || !this.pictureSize || this.peek_stage_views().length === 0)
            return false;
        // The framebuffer holds the view of the monitor the actor lies on,
        // or (a screenshot of the whole stage) all of the stage from its
        // corner.
        let scale = framebuffer.get_width() / monitor.width;
        let [originX, originY] = [monitor.x, monitor.y];
        if (Math.abs(framebuffer.get_height() - monitor.height * scale) > 0.5) {
            scale = framebuffer.get_width() / global.stage.width;
            [originX, originY] = [0, 0];
        }
        const width = Math.round(this.pictureSize.width * scale);
        const height = Math.round(this.pictureSize.height * scale);
        // The picture's pixels a framebuffer pixel spans: exactly 1, at
        // whole pixels, where the actor is drawn at its picture's size.
        let toPicture = width / (drawnWidth * scale);
        let left = (x - originX) * scale;
        let top = (y - originY) * scale;
        if (Math.abs(toPicture - 1) < 1e-3) {
            toPicture = 1;
            left = Math.round(left);
            top = Math.round(top);
        }
        const drawnHeight = height / toPicture;
        const upward = framebuffer instanceof Cogl.Onscreen;
        const base = upward ? top + drawnHeight - framebuffer.get_height() : top + drawnHeight;
        const locations = this._locations;
        pipeline.set_uniform_1f(locations.left, left);
        pipeline.set_uniform_1f(locations.base, base);
        pipeline.set_uniform_1f(locations.upward, upward ? 1 : -1);
        pipeline.set_uniform_1f(locations.scale, toPicture);
        pipeline.set_uniform_1f(locations.b, width);
        pipeline.set_uniform_1f(locations.c, height);
        return true;
    }
});

export class EffectSurface {
    // monitor: a layout manager's monitor (x, y, width, height, index),
    // whose picture this is. Placed, the actor covers the monitor on the
    // stage; otherwise its parent's layout gives it its place and size, and
    // the monitor's picture is drawn scaled into it.
    constructor(monitor, effect, placed = true) {
        this.actor = new EffectActor(effect);
        this.actor.pictureSize = monitor;
        this.monitor = monitor;
        if (placed)
            this.place(monitor);
    }

    setEffect(effect) {
        this.actor.setEffect(effect);
    }

    place(monitor) {
        this.monitor = monitor;
        this.actor.pictureSize = monitor;
        this.actor.set_position(monitor.x, monitor.y);
        this.actor.set_size(monitor.width, monitor.height);
    }

    // Draws the picture at the given effect time with the next frame.
    show(effectTime) {
        this.actor.setEffectTime(effectTime);
    }

    destroy() {
        this.actor.destroy();
    }
}

// A picture of the effect on each monitor as the layout has them now, each
// added to parent, the ones before destroyed: for the wallpaper and the
// saver, which cover every monitor again whenever they change.
export function pictureOnEachMonitor(parent, effect, before) {
    before.forEach(surface => surface.destroy());
    return Main.layoutManager.monitors.map(monitor => {
        const surface = new EffectSurface(monitor, effect);
        parent.add_child(surface.actor);
        return surface;
    });
}

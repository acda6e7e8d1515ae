'use strict';
/* exported EffectClock, EffectSurface, findEffect, collectDroppedPictures, pictureOnEachMonitor */

// One monitor's picture of an effect: an opaque actor the size of the
// monitor whose pixels are drawn by the effect's text through a
// Clutter.ShaderEffect, and the clock the pictures share.

const {Clutter, Cogl, GLib, GObject, cairo} = imports.gi;
const System = imports.system;
const Main = imports.ui.main;

const Me = imports.misc.extensionUtils.getCurrentExtension();
const {effects, windowCoordinateUniforms} = Me.imports.effects;

// The named effect's record (name, speed, text); the first one for a name
// the settings should not hold.
function findEffect(name) {
    return effects.find(effect => effect.name === name) ?? effects[0];
}

// The programs' clock: each frame adds the seconds since the last one times
// the speed factor, summed in double precision and kept in single, which
// is what the text receives.
var EffectClock = class {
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
};

// A float uniform's value: a plain number would reach the shader as an int
// when it is whole.
function floatValue(number) {
    const value = new GObject.Value();
    value.init(GObject.TYPE_FLOAT);
    value.set_float(number);
    return value;
}

// The text's shader, which before each paint places the picture: its size
// in pixels (b, c), the monitor's that it shows, and the uniforms that turn
// the framebuffer's coordinates into the picture's own window coordinates,
// from the framebuffer it is drawn into this time (a monitor's own, rows
// upward, or an offscreen one, rows downward), the actor's place on the
// monitor's view and the size it is drawn at there: the monitor's on the
// desktop, smaller in the overview's workspace previews, where the whole
// picture is drawn scaled down. A screenshot of an area other than a
// monitor or the whole stage shows the picture misplaced.
const EffectShader = GObject.registerClass(
class PlasmaEffectShader extends Clutter.ShaderEffect {
    _init() {
        super._init({shader_type: Clutter.ShaderType.FRAGMENT_SHADER});
        this._placement = '';
        // The picture's size in logical pixels: its monitor's.
        this.pictureSize = null;
    }

    // The effect's uniforms belong to the program its class shares, and
    // Cogl draws a framebuffer's rectangles in batches: another picture of
    // the same effect drawn before this one into the same framebuffer (a
    // second workspace preview) is drawn before this one's uniforms are
    // set, or it would show them.
    vfunc_paint_target(node, paintContext) {
        const framebuffer = paintContext.get_framebuffer();
        framebuffer.flush();
        this._place(framebuffer);
        super.vfunc_paint_target(node, paintContext);
    }

    _place(framebuffer) {
        const actor = this.get_actor();
        const [view] = actor.peek_stage_views();
        if (!view || !this.pictureSize)
            return;
        // The framebuffer holds the monitor's view, or (a screenshot of the
        // whole stage) all of the stage from its corner.
        const layout = new cairo.RectangleInt();
        view.get_layout(layout);
        let scale = framebuffer.get_width() / layout.width;
        let [originX, originY] = [layout.x, layout.y];
        if (Math.abs(framebuffer.get_height() - layout.height * scale) > 0.5) {
            scale = framebuffer.get_width() / global.stage.width;
            [originX, originY] = [0, 0];
        }
        const [x, y] = actor.get_transformed_position();
        const [drawnWidth] = actor.get_transformed_size();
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
        const placement = [left, base, upward, toPicture, width, height].join();
        // A uniform set asks for another paint: only a new place is set.
        if (placement === this._placement)
            return;
        this._placement = placement;
        this.set_uniform_value(windowCoordinateUniforms.left, floatValue(left));
        this.set_uniform_value(windowCoordinateUniforms.base, floatValue(base));
        this.set_uniform_value(windowCoordinateUniforms.upward, floatValue(upward ? 1 : -1));
        this.set_uniform_value(windowCoordinateUniforms.scale, floatValue(toPicture));
        this.set_uniform_value('b', floatValue(width));
        this.set_uniform_value('c', floatValue(height));
    }
});

// A shader draws its actor into an offscreen texture the actor's size before
// its text runs, and that texture goes only when the shader's script object
// is collected, which the collector, seeing little script memory in use,
// puts off for a long time: measured, some 3.5 MB for each 1024x768 picture
// made and dropped (each wallpaper, saver, effect chosen) stayed in the
// Shell. Once pictures are dropped, one collection soon after frees them.
let collection = 0;

function collectSoon() {
    if (!collection) {
        collection = GLib.idle_add(GLib.PRIORITY_LOW, () => {
            collection = 0;
            System.gc();
            return GLib.SOURCE_REMOVE;
        });
    }
}

// At once, leaving nothing to run later: for the extension turned off.
function collectDroppedPictures() {
    if (collection)
        GLib.source_remove(collection);
    collection = 0;
    System.gc();
}

// One shader class for each effect, its text the class's own: Clutter
// builds a class's text once for all its shaders, for as long as the Shell
// runs, so a shader made again (another monitor, the extension turned off
// and on) builds nothing and leaves nothing behind.
const shaderClasses = new Map();
function shaderClassFor(effect) {
    if (!shaderClasses.has(effect.name)) {
        shaderClasses.set(effect.name, GObject.registerClass({
            GTypeName: `PlasmaEffectShader_${effect.name}`,
        }, class extends EffectShader {
            vfunc_get_static_shader_source() {
                return effect.text;
            }
        }));
    }
    return shaderClasses.get(effect.name);
}

// The picture is drawn over opaque black of its own: Cogl blends a shader's
// colour over what lies beneath by its alpha, which the texts leave at the
// dither level (0.9 to 1.25) as a window's framebuffer ignores it; over
// black, the blend gives exactly the colour, as in a window.
function blackActor() {
    return new Clutter.Actor({
        background_color: new Clutter.Color({red: 0, green: 0, blue: 0, alpha: 255}),
    });
}

var EffectSurface = class {
    // monitor: a layout manager's monitor (x, y, width, height, index),
    // whose picture this is. Placed, the actor covers the monitor on the
    // stage; otherwise its parent's layout gives it its place and size, and
    // the monitor's picture is drawn scaled into it.
    constructor(monitor, effect, placed = true) {
        this.actor = blackActor();
        this._picture = blackActor();
        this._picture.add_constraint(new Clutter.BindConstraint({
            source: this.actor, coordinate: Clutter.BindCoordinate.SIZE,
        }));
        this.actor.add_child(this._picture);
        this._shader = null;
        this.monitor = monitor;
        this.setEffect(effect);
        if (placed)
            this.place(monitor);
    }

    setEffect(effect) {
        if (this._shader) {
            this._picture.remove_effect(this._shader);
            collectSoon();
        }
        this._shader = new (shaderClassFor(effect))();
        this._shader.pictureSize = this.monitor;
        this._picture.add_effect(this._shader);
    }

    place(monitor) {
        this.monitor = monitor;
        this._shader.pictureSize = monitor;
        this.actor.set_position(monitor.x, monitor.y);
        this.actor.set_size(monitor.width, monitor.height);
    }

    // Draws the picture at the given effect time with the next frame.
    show(effectTime) {
        this._shader.set_uniform_value('a', floatValue(effectTime));
    }

    // The shader goes first: the actor lets go of it and its offscreen
    // picture at once.
    destroy() {
        this._picture.remove_effect(this._shader);
        this._shader = null;
        this.actor.destroy();
        collectSoon();
    }
};

// A picture of the effect on each monitor as the layout has them now, each
// added to parent, the ones before destroyed: for the wallpaper and the
// saver, which cover every monitor again whenever they change.
function pictureOnEachMonitor(parent, effect, before) {
    before.forEach(surface => surface.destroy());
    return Main.layoutManager.monitors.map(monitor => {
        const surface = new EffectSurface(monitor, effect);
        parent.add_child(surface.actor);
        return surface;
    });
}

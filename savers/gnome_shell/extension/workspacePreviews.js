// The overview's workspace previews show the live wallpaper: each preview's
// background gets the picture of its monitor, drawn scaled down into it,
// above the Shell's own background and below the window previews. The
// overview makes its previews as it opens and destroys them as it closes
// (or as workspaces and monitors change), so they are looked for whenever
// it opens or changes, and each picture goes with its preview; the ones
// left go when the wallpaper does.

import Clutter from 'gi://Clutter';
import Meta from 'gi://Meta';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import {WorkspaceBackground} from 'resource:///org/gnome/shell/ui/workspace.js';
import {EffectSurface} from './effectSurface.js';
import {addLater, childAddedSignal, removeLater} from './shellDifferences.js';

export class WorkspacePreviews {
    // onChanged(): called when previews come or go, so that the wallpaper
    // asks for frames while any picture shows.
    constructor(effect, onChanged) {
        this._effect = effect;
        this._onChanged = onChanged;
        this._shown = true;
        // A preview's background to the picture in it.
        this._surfaces = new Map();
        this._later = 0;
        Main.overview.connectObject('showing', () => this._findAndTell(), this);
        global.workspace_manager.connectObject(
            'notify::n-workspaces', () => this._findLater(), this);
        Main.layoutManager.connectObject('monitors-changed', () => this._findLater(), this);
        this._findPreviews();
    }

    get surfaces() {
        return [...this._surfaces.values()];
    }

    setEffect(effect) {
        this._effect = effect;
        this._surfaces.forEach(surface => surface.setEffect(effect));
    }

    // Whether the pictures show at all, as the wallpaper's do.
    setShown(shown) {
        this._shown = shown;
        this._surfaces.forEach(surface => (surface.actor.visible = shown));
    }

    // The overview makes its new previews in its own handlers of the same
    // changes: they are there before the next frame is drawn.
    _findLater() {
        if (!this._later) {
            this._later = addLater(Meta.LaterType.BEFORE_REDRAW, () => {
                this._later = 0;
                this._findAndTell();
                return false;
            });
        }
    }

    _findAndTell() {
        if (this._findPreviews())
            this._onChanged();
    }

    // Gives every preview without a picture one; whether there were any.
    _findPreviews() {
        const found = [];
        const walk = actor => {
            if (actor instanceof WorkspaceBackground)
                found.push(actor);
            else
                actor.get_children().forEach(walk);
        };
        walk(Main.layoutManager.overviewGroup);
        const added = found.filter(background => !this._surfaces.has(background));
        added.forEach(background => this._addPicture(background));
        return added.length > 0;
    }

    // The Shell's background actors fill the preview's background group;
    // so does the picture, kept above them as they are replaced.
    _addPicture(background) {
        const monitor = Main.layoutManager.monitors[background.monitor_index];
        if (!monitor)
            return;
        const surface = new EffectSurface(monitor, this._effect, false);
        surface.actor.visible = this._shown;
        const group = background._backgroundGroup;
        // At the group's corner, as the layout would not place it there.
        surface.actor.fixed_position_set = true;
        surface.actor.add_constraint(new Clutter.BindConstraint({
            source: group, coordinate: Clutter.BindCoordinate.SIZE,
        }));
        group.add_child(surface.actor);
        group.connectObject(childAddedSignal(),
            () => group.set_child_above_sibling(surface.actor, null), this);
        background.connectObject('destroy', () => {
            this._removePicture(background);
            this._onChanged();
        }, this);
        this._surfaces.set(background, surface);
    }

    _removePicture(background) {
        background._backgroundGroup.disconnectObject(this);
        background.disconnectObject(this);
        this._surfaces.get(background).destroy();
        this._surfaces.delete(background);
    }

    destroy() {
        if (this._later)
            removeLater(this._later);
        this._later = 0;
        Main.overview.disconnectObject(this);
        global.workspace_manager.disconnectObject(this);
        Main.layoutManager.disconnectObject(this);
        [...this._surfaces.keys()].forEach(background => this._removePicture(background));
    }
}

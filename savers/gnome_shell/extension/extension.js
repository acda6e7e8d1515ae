// The Shell's entry: enable() makes the wallpaper and the saver from the
// settings, disable() takes them away again, leaving the Shell as it was
// (its normal background shows again). Nothing is made before enable().

import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';
import {PowerState} from './powerState.js';
import {Saver} from './saver.js';
import {Wallpaper} from './wallpaper.js';

export default class PlasmaExtension extends Extension {
    enable() {
        this._settings = this.getSettings();
        this._power = new PowerState();
        this._wallpaper = null;
        // Nothing of the wallpaper shows under the saver: it pauses.
        this._saver = new Saver(this._settings, active => this._wallpaper?.setPaused(active));
        this._settings.connectObject('changed::wallpaper', () => this._syncWallpaper(), this);
        this._syncWallpaper();
    }

    _syncWallpaper() {
        const wanted = this._settings.get_boolean('wallpaper');
        if (wanted && !this._wallpaper) {
            this._wallpaper = new Wallpaper(this._settings, this._power);
            this._wallpaper.setPaused(this._saver.active);
        } else if (!wanted && this._wallpaper) {
            this._wallpaper.destroy();
            this._wallpaper = null;
        }
    }

    disable() {
        this._settings.disconnectObject(this);
        this._wallpaper?.destroy();
        this._saver.destroy();
        this._power.destroy();
        this._wallpaper = this._saver = this._power = this._settings = null;
    }
}

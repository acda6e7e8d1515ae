// The preferences window (GTK 4 and libadwaita): the effect, the wallpaper
// and the saver on or off, the idle time and the wallpaper's frame cap.
// Every row is bound to its setting, which the running extension follows at
// once.

import Adw from 'gi://Adw';
import Gio from 'gi://Gio';
import Gtk from 'gi://Gtk';
import {ExtensionPreferences} from 'resource:///org/gnome/Shell/Extensions/js/extensions/prefs.js';
import {effects} from './effects.js';

// GNOME's own blank time, which the saver's idle time should stay under.
const BLANK_SCHEMA = 'org.gnome.desktop.session';

function switchRow(settings, key, title, subtitle) {
    const row = new Adw.ActionRow({title, subtitle});
    const toggle = new Gtk.Switch({valign: Gtk.Align.CENTER});
    settings.bind(key, toggle, 'active', Gio.SettingsBindFlags.DEFAULT);
    row.add_suffix(toggle);
    row.activatable_widget = toggle;
    return row;
}

function spinRow(settings, key, title, subtitle, lower, upper) {
    const row = new Adw.ActionRow({title, subtitle});
    const spin = new Gtk.SpinButton({
        adjustment: new Gtk.Adjustment({lower, upper, step_increment: 1, page_increment: 10}),
        valign: Gtk.Align.CENTER,
    });
    settings.bind(key, spin, 'value', Gio.SettingsBindFlags.DEFAULT);
    row.add_suffix(spin);
    row.activatable_widget = spin;
    return row;
}

function effectRow(settings) {
    const names = effects.map(effect => effect.name);
    const row = new Adw.ComboRow({title: 'Effect', model: Gtk.StringList.new(names)});
    const show = () => {
        row.selected = Math.max(0, names.indexOf(settings.get_string('effect')));
    };
    show();
    settings.connect('changed::effect', show);
    row.connect('notify::selected', () => {
        if (settings.get_string('effect') !== names[row.selected])
            settings.set_string('effect', names[row.selected]);
    });
    return row;
}

// How the idle time relates to GNOME's blank time, in the words of the
// Settings application.
function blankTimeText() {
    const seconds = new Gio.Settings({schema_id: BLANK_SCHEMA}).get_uint('idle-delay');
    const blank = seconds === 0 ? 'never blanks' : `blanks after ${seconds} s`;
    return `Seconds without input before the saver starts. GNOME ${blank} ` +
        '(Settings, Power, Screen Blank), then locks if Screen Lock says so; ' +
        'a saver idle time at or above that never shows the saver.';
}

export default class PlasmaPreferences extends ExtensionPreferences {
    fillPreferencesWindow(window) {
        const settings = this.getSettings();
        const page = new Adw.PreferencesPage();

        const effect = new Adw.PreferencesGroup({title: 'Effect'});
        effect.add(effectRow(settings));
        page.add(effect);

        const wallpaper = new Adw.PreferencesGroup({title: 'Live wallpaper'});
        wallpaper.add(switchRow(settings, 'wallpaper', 'Wallpaper',
            'The effect as the background of every monitor'));
        wallpaper.add(spinRow(settings, 'frame-cap', 'Frame cap',
            'Most frames a second; fewer cost less processor time', 1, 240));
        page.add(wallpaper);

        const saver = new Adw.PreferencesGroup({title: 'Screen saver'});
        saver.add(switchRow(settings, 'saver', 'Screen saver',
            'The effect over every monitor after the idle time; any input ends it'));
        saver.add(spinRow(settings, 'idle-seconds', 'Idle time', blankTimeText(), 5, 86400));
        page.add(saver);

        window.add(page);
    }
}

// The extension's real preferences window (prefs.js, GTK 4 and libadwaita)
// over its real compiled schema, as a client of a display: every control
// changes its key, and follows its key when another Settings object (as the
// Settings of another process) changes it.
//
//   gjs shell_prefs_check.js EXTENSION_DIR HARNESS_DIR
//
// EXTENSION_DIR the installed extension's folder, in either form. The
// GNOME Shell 45 and later form is imported as the Extensions application
// imports it, its base class from the Shell's own resources; for the 43-44
// form HARNESS_DIR holds the Shell's extension utilities as the Extensions
// application gives them to prefs.js. Prints one line a check; exit code 0
// when all pass, 1 otherwise.
imports.gi.versions.Gtk = '4.0';
imports.gi.versions.Adw = '1';
const {Adw, Gio, GLib, Gtk} = imports.gi;

const [extensionDir, harnessDir] = ARGV;
const metadata = JSON.parse(new TextDecoder().decode(
    GLib.file_get_contents(`${extensionDir}/metadata.json`)[1]));
const esModules = metadata['shell-version'].every(version => Number(version) >= 45);
// The Extensions application's resources, which hold the base class.
const extensionsResources = '/usr/share/gnome-shell/org.gnome.Shell.Extensions.src.gresource';

// The preferences' fillPreferencesWindow, and a Settings object of the
// extension's schema as the preferences get it.
async function loadPreferences() {
    if (esModules) {
        Gio.Resource.load(extensionsResources)._register();
        const {default: Preferences} = await import(`file://${extensionDir}/prefs.js`);
        const preferences = new Preferences(
            {...metadata, path: extensionDir, dir: Gio.File.new_for_path(extensionDir)});
        return [window => preferences.fillPreferencesWindow(window), () => preferences.getSettings()];
    }
    globalThis.plasmaExtensionDir = extensionDir;
    imports.searchPath.unshift(harnessDir);
    imports.searchPath.unshift(extensionDir);
    const prefs = imports.prefs;
    prefs.init();
    return [window => prefs.fillPreferencesWindow(window), imports.misc.extensionUtils.getSettings];
}

Adw.init();
let window, elsewhere;
// Another process's settings, as far as the controls can tell.

function settle() {
    const context = GLib.MainContext.default();
    for (let round = 0; round < 50; round++) {
        while (context.iteration(false))
            ;
    }
}

function* widgets(widget) {
    yield widget;
    for (let child = widget.get_first_child(); child; child = child.get_next_sibling())
        yield* widgets(child);
}

// The row titled so, and the control of the given type in it.
function control(title, type) {
    const row = [...widgets(window)].find(widget => widget instanceof Adw.PreferencesRow &&
        widget.title === title);
    if (!row)
        throw new Error(`no row ${title}`);
    return type === Adw.ComboRow ? row : [...widgets(row)].find(widget => widget instanceof type);
}

const names = ['ripple', 'ripple2', 'swirl', 'swirl2', 'arcs'];
// Each control: how it is set and read, the key's, and two values to set
// from either side, unlike the defaults and each other.
const cases = [
    {title: 'Effect', type: Adw.ComboRow, key: 'effect',
        setControl: (row, name) => (row.selected = names.indexOf(name)),
        readControl: row => names[row.selected],
        setKey: name => elsewhere.set_string('effect', name),
        readKey: () => elsewhere.get_string('effect'),
        byControl: 'swirl2', byKey: 'arcs'},
    {title: 'Wallpaper', type: Gtk.Switch, key: 'wallpaper',
        setControl: (toggle, on) => (toggle.active = on), readControl: toggle => toggle.active,
        setKey: on => elsewhere.set_boolean('wallpaper', on),
        readKey: () => elsewhere.get_boolean('wallpaper'), byControl: false, byKey: true},
    {title: 'Screen saver', type: Gtk.Switch, key: 'saver',
        setControl: (toggle, on) => (toggle.active = on), readControl: toggle => toggle.active,
        setKey: on => elsewhere.set_boolean('saver', on),
        readKey: () => elsewhere.get_boolean('saver'), byControl: false, byKey: true},
    {title: 'Idle time', type: Gtk.SpinButton, key: 'idle-seconds',
        setControl: (spin, seconds) => (spin.value = seconds), readControl: spin => spin.value,
        setKey: seconds => elsewhere.set_uint('idle-seconds', seconds),
        readKey: () => elsewhere.get_uint('idle-seconds'), byControl: 77, byKey: 1234},
    {title: 'Frame cap', type: Gtk.SpinButton, key: 'frame-cap',
        setControl: (spin, cap) => (spin.value = cap), readControl: spin => spin.value,
        setKey: cap => elsewhere.set_uint('frame-cap', cap),
        readKey: () => elsewhere.get_uint('frame-cap'), byControl: 45, byKey: 12},
];

let failures = 0;
function expect(what, got, want) {
    const ok = got === want;
    print(`${ok ? 'ok' : 'FAIL'}: ${what}${ok ? '' : `: got ${got}, want ${want}`}`);
    failures += ok ? 0 : 1;
}

// Each control against its key, both ways.
function run() {
    settle();
    for (const check of cases) {
        const widget = control(check.title, check.type);
        expect(`${check.title} shows ${check.key} as stored`, check.readControl(widget), check.readKey());
        check.setControl(widget, check.byControl);
        settle();
        expect(`${check.title} set to ${check.byControl} changes ${check.key}`, check.readKey(),
            check.byControl);
        check.setKey(check.byKey);
        settle();
        expect(`${check.key} set elsewhere to ${check.byKey} shows in ${check.title}`,
            check.readControl(widget), check.byKey);
    }
    window.close();
}

const loop = new GLib.MainLoop(null, false);
let status = 1;
loadPreferences().then(([fillPreferencesWindow, getSettings]) => {
    window = new Adw.PreferencesWindow();
    fillPreferencesWindow(window);
    window.present();
    // Another process's settings, as far as the controls can tell.
    elsewhere = getSettings();
    run();
    status = failures === 0 ? 0 : 1;
}).catch(error => {
    print(`FAIL: the preferences did not load: ${error}\n${error.stack}`);
}).finally(() => loop.quit());
loop.run();
imports.system.exit(status);

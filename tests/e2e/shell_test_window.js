// A GTK 4 window for the Shell extension's tests: it writes each key it is
// given to LOG_FILE, one key name a line, and with --fullscreen asks to be
// full screen.
//
//   gjs shell_test_window.js LOG_FILE [--fullscreen]
imports.gi.versions.Gtk = '4.0';
imports.gi.versions.Gdk = '4.0';
const {Gdk, Gio, GLib, Gtk} = imports.gi;

const [logFile, mode] = ARGV;
const application = new Gtk.Application({
    application_id: 'invalid.plasma.TestWindow',
    flags: Gio.ApplicationFlags.NON_UNIQUE,
});
application.connect('activate', () => {
    const window = new Gtk.ApplicationWindow({
        application, title: 'plasma test window', default_width: 480, default_height: 360,
    });
    const keys = new Gtk.EventControllerKey();
    keys.connect('key-pressed', (controller, keyval) => {
        const stream = Gio.File.new_for_path(logFile).append_to(Gio.FileCreateFlags.NONE, null);
        stream.write_all(`${Gdk.keyval_name(keyval)}\n`, null);
        stream.close(null);
        return false;
    });
    window.add_controller(keys);
    if (mode === '--fullscreen')
        window.fullscreen();
    window.present();
    GLib.file_set_contents(`${logFile}.shown`, 'shown\n');
});
application.run([]);

'use strict';
/* exported getCurrentExtension, getSettings */

// For the preferences check only: the two calls of the Shell's extension
// utilities that the extension's prefs.js makes, answered as the Shell's
// Extensions application answers them, for the extension folder the check
// put first on the search path (globalThis.plasmaExtensionDir).

const {Gio} = imports.gi;

function getCurrentExtension() {
    const dir = Gio.File.new_for_path(globalThis.plasmaExtensionDir);
    const [, metadata] = dir.get_child('metadata.json').load_contents(null);
    return {dir, imports, metadata: JSON.parse(new TextDecoder().decode(metadata))};
}

// The extension's schema from the compiled schemas it carries, or else, as
// installed for every user, from the system's.
function getSettings() {
    const extension = getCurrentExtension();
    const schemas = extension.dir.get_child('schemas');
    const source = schemas.query_exists(null)
        ? Gio.SettingsSchemaSource.new_from_directory(schemas.get_path(),
            Gio.SettingsSchemaSource.get_default(), false)
        : Gio.SettingsSchemaSource.get_default();
    const schema = source.lookup(extension.metadata['settings-schema'], true);
    if (!schema)
        throw new Error(`no schema ${extension.metadata['settings-schema']}`);
    return new Gio.Settings({settings_schema: schema});
}

'use strict';
/* exported Extension, ExtensionPreferences */

// For GNOME Shell 43 and 44 only: the base classes GNOME Shell 45 and later
// give an extension and its preferences, over these Shells' extension
// utilities, so that the extension's modules are written once. The build
// puts this beside the modules it writes in these Shells' form.

const ExtensionUtils = imports.misc.extensionUtils;

var Extension = class Extension {
    constructor(metadata) {
        this.metadata = metadata;
    }

    getSettings() {
        return ExtensionUtils.getSettings();
    }
};

var ExtensionPreferences = Extension;

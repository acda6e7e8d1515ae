// The GNOME Shell 43-44 form of the extension's ES modules: each form of
// import and export as the older Shells' imports give it, the extension's
// and its preferences' entry functions, and refusals of what has no match.
#include <gtest/gtest.h>

#include <string>

#include "savers/gnome_shell/legacy_module.h"

namespace {

struct Case {
    const char* what;
    const char* module;
    const char* legacy;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class LegacyForm : public testing::TestWithParam<Case> {};

TEST_P(LegacyForm, WritesTheOlderShellsForm) {
    EXPECT_EQ(legacy_module::translated(GetParam().module), GetParam().legacy);
}

const Case cases[] = {
    {"a GObject library", "import Clutter from 'gi://Clutter';\nconst x = 1;\n",
     "'use strict';\nconst Clutter = imports.gi.Clutter;\nconst x = 1;\n"},
    {"a Shell module as a namespace",
     "import * as Main from 'resource:///org/gnome/shell/ui/main.js';\n",
     "'use strict';\nconst Main = imports.ui.main;\n"},
    {"names from a Shell module",
     "import {WorkspaceBackground} from 'resource:///org/gnome/shell/ui/workspace.js';\n",
     "'use strict';\nconst {WorkspaceBackground} = imports.ui.workspace;\n"},
    {"the extension's own modules, its folder declared once before the first",
     "import Gio from 'gi://Gio';\nimport {A, B} from './first.js';\nimport * as S from './second.js';\n",
     "'use strict';\nconst Gio = imports.gi.Gio;\n"
     "const Me = imports.misc.extensionUtils.getCurrentExtension();\n"
     "const {A, B} = Me.imports.first;\nconst S = Me.imports.second;\n"},
    {"exports of each kind, named in the exported comment",
     "export function f(a) {\n}\nexport const K = 3;\nexport let L = [];\n"
     "export class C extends D {\n    m() {\n    }\n}\nconst inner = 1;\n",
     "'use strict';\n/* exported f, K, L, C */\nfunction f(a) {\n}\nvar K = 3;\nvar L = [];\n"
     "var C = class C extends D {\n    m() {\n    }\n};\nconst inner = 1;\n"},
    {"the extension: its base from the extension's own folder and init",
     "import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';\n"
     "export default class E extends Extension {\n    enable() {\n    }\n}\n",
     "'use strict';\n/* exported init */\n"
     "const Me = imports.misc.extensionUtils.getCurrentExtension();\n"
     "const {Extension} = Me.imports.extensionBase;\n"
     "class E extends Extension {\n    enable() {\n    }\n}\n"
     "\nfunction init(metadata) {\n    return new E(metadata);\n}\n"},
    {"the preferences: init and fillPreferencesWindow",
     "import {ExtensionPreferences} from "
     "'resource:///org/gnome/Shell/Extensions/js/extensions/prefs.js';\n"
     "export default class P extends ExtensionPreferences {\n}\n",
     "'use strict';\n/* exported init, fillPreferencesWindow */\n"
     "const Me = imports.misc.extensionUtils.getCurrentExtension();\n"
     "const {ExtensionPreferences} = Me.imports.extensionBase;\n"
     "class P extends ExtensionPreferences {\n}\n"
     "\nfunction init() {\n}\n\nfunction fillPreferencesWindow(window) {\n"
     "    new P(Me.metadata).fillPreferencesWindow(window);\n}\n"},
    {"the words inside a line or a comment left alone",
     "// export this, import that\nconst importance = 'export default';\n",
     "'use strict';\n// export this, import that\nconst importance = 'export default';\n"},
};

INSTANTIATE_TEST_SUITE_P(Modules, LegacyForm, testing::ValuesIn(cases));

class Refuses : public testing::TestWithParam<Case> {};

TEST_P(Refuses, WhatTheOlderShellsCannotLoad) {
    EXPECT_THROW(legacy_module::translated(GetParam().module), legacy_module::TranslationError);
}

const Case refusals[] = {
    {"a library by version", "import Gtk from 'gi://Gtk?version=4.0';\n", ""},
    {"a module outside the Shell", "import * as x from 'resource:///org/other/x.js';\n", ""},
    {"a default import of the extension's own", "import x from './x.js';\n", ""},
    {"an export list", "const a = 1;\nexport {a};\n", ""},
    {"a default export of anything else", "export default class X extends Y {\n}\n", ""},
    {"an import written over lines", "import {\n    A,\n} from './a.js';\n", ""},
    {"a class that never closes", "export class C {\n    m() {}\n  }\n", ""},
};

INSTANTIATE_TEST_SUITE_P(Modules, Refuses, testing::ValuesIn(refusals));

}  // namespace

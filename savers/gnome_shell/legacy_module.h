#pragma once

#include <stdexcept>
#include <string>

// The GNOME Shell extension's modules are written once, as the ES modules
// GNOME Shell 45 and later load. GNOME Shell 43 and 44 load scripts through
// their own `imports` object instead; this writes a module in that form:
//
//   import X from 'gi://X';                    const X = imports.gi.X;
//   import * as X from 'resource:///org/gnome/shell/ui/x.js';
//                                              const X = imports.ui.x;
//   import {A, B} from 'resource:///org/gnome/shell/ui/x.js';
//                                              const {A, B} = imports.ui.x;
//   import {A} from './x.js';                  const {A} = Me.imports.x;
//   import {Extension} from (the Shell's extension or preferences base)
//                                              const {Extension} = Me.imports.extensionBase;
//   export function f(                         function f(
//   export const X =                           var X =
//   export class X ... {  ...  }               var X = class X ... {  ...  };
//   export default class X extends Extension {...}
//                                              class X ... {...}
//                                              function init(metadata) {...}
//   (and for ExtensionPreferences, init and fillPreferencesWindow)
//
// with `Me`, the extension's own folder, declared before the first import of
// the extension's own modules, 'use strict' first and an `exported` comment
// naming what the module gives. Imports stand at the top, one a line, as
// ES modules have them; a top-level class closes with a line holding `}`
// alone. Anything else written at the top of a line with `import` or
// `export` stops the translation: a form it does not know would load in
// neither Shell or mean something else in the older one.
namespace legacy_module {

struct TranslationError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The ES module's text in the form GNOME Shell 43 and 44 load; throws
// TranslationError, naming the line, for a form it does not know.
std::string translated(const std::string& module_text);

}  // namespace legacy_module

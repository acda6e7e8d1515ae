#include "savers/gnome_shell/legacy_module.h"

#include <regex>
#include <sstream>
#include <vector>

namespace legacy_module {
namespace {

const std::string shell_resource = "resource:///org/gnome/shell/";
// Where the Shell and its Extensions application keep the classes an
// extension and its preferences extend; the older Shells have none, and the
// extension carries its own (extensionBase.js).
const std::string extension_base = "extensions/extension";
const std::string preferences_base =
    "resource:///org/gnome/Shell/Extensions/js/extensions/prefs.js";
const std::string own_folder = "const Me = imports.misc.extensionUtils.getCurrentExtension();\n";

std::string dotted(std::string path) {
    for (char& ch : path)
        if (ch == '/') ch = '.';
    return path;
}

// What the older Shells' imports give for a module path the ES form names.
std::string imported(const std::string& from, bool& needs_own_folder) {
    static const std::regex local(R"(\./(\w+)\.js)");
    static const std::regex shell(R"(resource:///org/gnome/shell/((?:\w+/)*\w+)\.js)");
    std::smatch match;
    if (std::regex_match(from, match, local) || from == preferences_base ||
        (std::regex_match(from, match, shell) && match[1] == extension_base)) {
        needs_own_folder = true;
        return "Me.imports." + (from[0] == '.' ? match[1].str() : std::string("extensionBase"));
    }
    if (std::regex_match(from, match, shell)) return "imports." + dotted(match[1]);
    return "";
}

[[noreturn]] void fail(int line_number, const std::string& line, const std::string& why) {
    throw TranslationError("line " + std::to_string(line_number) + ": " + why + ": " + line);
}

// The older Shells' entry functions for a module whose default export is
// the extension or its preferences.
std::string entry_functions(const std::string& name, const std::string& base,
                            std::vector<std::string>& exported) {
    if (base == "Extension") {
        exported = {"init"};
        return "\nfunction init(metadata) {\n    return new " + name + "(metadata);\n}\n";
    }
    exported = {"init", "fillPreferencesWindow"};
    return "\nfunction init() {\n}\n\nfunction fillPreferencesWindow(window) {\n    new " + name +
           "(Me.metadata).fillPreferencesWindow(window);\n}\n";
}

}  // namespace

std::string translated(const std::string& module_text) {
    static const std::regex gi_import(R"(import (\w+) from 'gi://(\w+)';)");
    static const std::regex namespace_import(R"(import \* as (\w+) from '([^']+)';)");
    static const std::regex named_import(R"(import (\{[\w, ]+\}) from '([^']+)';)");
    static const std::regex exported_function(R"(export (function\*? (\w+)\(.*))");
    static const std::regex exported_value(R"(export (?:const|let|var) (\w+)( = .*))");
    static const std::regex exported_class(R"(export class (\w+)(.*\{))");
    static const std::regex default_class(
        R"(export default class (\w+) extends (Extension|ExtensionPreferences) \{)");
    static const std::regex module_word(R"((import|export)\b.*)");

    std::istringstream lines(module_text);
    std::string line, body, entry;
    std::vector<std::string> exported, entry_exports;
    bool needs_own_folder = false, own_folder_declared = false, in_class = false;
    int line_number = 0;
    while (std::getline(lines, line)) {
        ++line_number;
        std::smatch match;
        std::string written = line;
        if (std::regex_match(line, match, gi_import)) {
            written = "const " + match[1].str() + " = imports.gi." + match[2].str() + ";";
        } else if (std::regex_match(line, match, namespace_import) ||
                   std::regex_match(line, match, named_import)) {
            const std::string from = imported(match[2], needs_own_folder);
            if (from.empty()) fail(line_number, line, "a module the older Shells cannot import");
            written = "const " + match[1].str() + " = " + from + ";";
            if (needs_own_folder && !own_folder_declared) {
                written = own_folder + written;
                own_folder_declared = true;
            }
        } else if (std::regex_match(line, match, exported_function)) {
            written = match[1];
            exported.push_back(match[2]);
        } else if (std::regex_match(line, match, exported_value)) {
            written = "var " + match[1].str() + match[2].str();
            exported.push_back(match[1]);
        } else if (std::regex_match(line, match, exported_class)) {
            if (in_class) fail(line_number, line, "a class inside a class");
            written = "var " + match[1].str() + " = class " + match[1].str() + match[2].str();
            exported.push_back(match[1]);
            in_class = true;
        } else if (std::regex_match(line, match, default_class)) {
            if (!entry.empty()) fail(line_number, line, "a second default export");
            written = "class " + match[1].str() + " extends " + match[2].str() + " {";
            entry = entry_functions(match[1], match[2], entry_exports);
            needs_own_folder |= match[2] == "ExtensionPreferences";
        } else if (std::regex_match(line, module_word)) {
            fail(line_number, line, "a form of import or export the older Shells have no match for");
        } else if (in_class && line == "}") {
            written = "};";
            in_class = false;
        }
        body += written + "\n";
    }
    if (in_class) fail(line_number, line, "a class that never closes with a line holding '}'");
    if (needs_own_folder && !own_folder_declared) body = own_folder + body;
    exported.insert(exported.end(), entry_exports.begin(), entry_exports.end());
    std::string names;
    for (const std::string& name : exported) names += (names.empty() ? "" : ", ") + name;
    return "'use strict';\n" + (names.empty() ? "" : "/* exported " + names + " */\n") + body + entry;
}

}  // namespace legacy_module

// Writes effects.js for the GNOME Shell extension: each program's name, speed
// factor and text translated into the dialect Cogl compiles, from the
// programs' records, and the names of the uniforms that place the picture.
//
//   make_shell_texts OUT_FILE
//
// Exit code 0 on success, 1 when a text cannot be translated or the file not
// written, 2 on bad arguments.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "savers/gnome_shell/cogl_dialect.h"
#include "tools/program_index/program_index.h"
#include "tools/web/page_text.h"

namespace {

std::string translated(const ProgramEntry& program) {
    // The Cogl dialect computes every value in the text: no frame values.
    return page_text::translated(program.name, program.record->source_text,
                                 cogl_dialect::dialect())
        .text;
}

std::string module_text() {
    std::string text =
        "// The effects' fragment texts as Cogl compiles them, with their speed factors\n"
        "// (effect-time units a second), written at build time from the programs'\n"
        "// records. Not to be edited: the build writes it again.\n"
        "/* exported effects, windowCoordinateUniforms */\n"
        "var effects = [\n";
    for (const ProgramEntry& program : all_programs())
        text += "    {name: " + page_text::quoted(program.name) +
                ", speed: " + std::to_string(program.record->speed_factor) +
                ",\n     text: " + page_text::quoted(translated(program)) + "},\n";
    text += "];\n\n// The uniforms that turn gl_FragCoord into the picture's own window coordinates.\n"
            "var windowCoordinateUniforms = {left: " +
            page_text::quoted(cogl_dialect::left_uniform) +
            ", base: " + page_text::quoted(cogl_dialect::base_uniform) +
            ", upward: " + page_text::quoted(cogl_dialect::upward_uniform) +
            ", scale: " + page_text::quoted(cogl_dialect::scale_uniform) + "};\n";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_shell_texts OUT_FILE\n");
        return 2;
    }
    try {
        page_text::write_file(argv[1], module_text());
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "make_shell_texts: %s\n", error.what());
        return 1;
    }
    return 0;
}

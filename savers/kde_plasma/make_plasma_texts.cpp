// Writes the effect texts for the Plasma wallpaper, from the programs'
// records, in the form each Qt's ShaderEffect takes.
//
//   make_plasma_texts qt5 OUT_FOLDER
//       OUT_FOLDER/effects.js: each program's name, speed factor and
//       fragment text, and the vertex text, as GLSL text for Qt 5.
//   make_plasma_texts qt6 OUT_FOLDER
//       OUT_FOLDER/NAME.frag for each program and OUT_FOLDER/vertex.vert, in
//       the Vulkan-style GLSL that Qt's shader baker turns into NAME.frag.qsb
//       and vertex.vert.qsb, and OUT_FOLDER/effects.js with each program's
//       name, speed factor and the names of those baked files.
//
// Exit code 0 on success, 1 when a text cannot be translated or a file not
// written, 2 on bad arguments.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "savers/kde_plasma/qt_quick_dialects.h"
#include "tools/program_index/program_index.h"
#include "tools/web/page_text.h"

namespace {

const char* const header =
    "// The effects for the Plasma wallpaper, with their speed factors (effect-time\n"
    "// units a second), written at build time from the programs' records. Not to\n"
    "// be edited: the build writes it again.\n"
    ".pragma library\n\n";

// The names of the uniforms that carry the picture's size in pixels.
std::string size_uniforms() {
    return "var sizeUniforms = {width: " + page_text::quoted(qt_quick_dialects::width_uniform) +
           ", height: " + page_text::quoted(qt_quick_dialects::height_uniform) + "};\n";
}

std::string entry(const ProgramEntry& program, const std::string& fragment) {
    return "    {name: " + page_text::quoted(program.name) +
           ", speed: " + std::to_string(program.record->speed_factor) +
           ",\n     fragment: " + page_text::quoted(fragment) + "},\n";
}

void write_qt5(const std::string& folder) {
    std::string text = std::string(header) +
                       "// Each fragment text is GLSL as Qt 5's ShaderEffect compiles it.\n"
                       "var effects = [\n";
    for (const ProgramEntry& program : all_programs())
        text += entry(program, page_text::translated(program.name, program.record->source_text,
                                                     qt_quick_dialects::qt5_dialect())
                                   .text);
    text += "];\n\nvar vertex = " + page_text::quoted(qt_quick_dialects::qt5_vertex_text()) +
            ";\n\n" + size_uniforms();
    page_text::write_file(folder + "/effects.js", text);
}

void write_qt6(const std::string& folder) {
    std::string text = std::string(header) +
                       "// Each fragment names its baked file in the package's shaders folder.\n"
                       "var effects = [\n";
    for (const ProgramEntry& program : all_programs()) {
        const std::string file = std::string(program.name) + ".frag";
        page_text::write_file(folder + "/" + file,
                              page_text::translated(program.name, program.record->source_text,
                                                    qt_quick_dialects::qt6_dialect())
                                  .text);
        text += entry(program, file + ".qsb");
    }
    page_text::write_file(folder + "/vertex.vert", qt_quick_dialects::qt6_vertex_text());
    text += "];\n\nvar vertex = \"vertex.vert.qsb\";\n\n" + size_uniforms();
    page_text::write_file(folder + "/effects.js", text);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string form = argc == 3 ? argv[1] : "";
    if (form != "qt5" && form != "qt6") {
        std::fprintf(stderr, "usage: make_plasma_texts qt5|qt6 OUT_FOLDER\n");
        return 2;
    }
    try {
        if (form == "qt5")
            write_qt5(argv[2]);
        else
            write_qt6(argv[2]);
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "make_plasma_texts: %s\n", error.what());
        return 1;
    }
    return 0;
}

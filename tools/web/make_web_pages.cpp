// Writes the web edition: one self-contained page per effect and the gallery,
// each effect's text translated for WebGL 2 from its program's record.
//
//   make_web_pages TEMPLATE_DIR OUT_DIR   NAME.html for each program, and index.html
//   make_web_pages --text NAME            the translated text of one program
//
// Exit code 0 on success, 1 when a text cannot be translated or a file not
// read or written, 2 on bad arguments.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tools/program_index/program_index.h"
#include "tools/web/glsl_es_translation.h"
#include "tools/web/page_text.h"

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) throw std::runtime_error("cannot read " + path);
    return text.str();
}

// The program's text as the pages carry it, with the values its script
// computes once a frame.
glsl_es::Translation translated(const ProgramEntry& program) {
    return page_text::translated(program.name, program.record->source_text,
                                 glsl_es::webgl2_dialect());
}

// {name, text, speed, frameValues} as a JavaScript object.
std::string effect_object(const ProgramEntry& program) {
    const glsl_es::Translation translation = translated(program);
    std::string values;
    for (const glsl_es::FrameValue& value : translation.frame_values)
        values += (values.empty() ? "" : ", ") + std::string("{name: ") +
                  page_text::quoted(value.name) + ", value: (u) => " + value.script + "}";
    return "{name: " + page_text::quoted(program.name) + ", text: " +
           page_text::quoted(translation.text) +
           ", speed: " + std::to_string(program.record->speed_factor) + ", frameValues: [" +
           values + "]}";
}

void write_pages(const std::string& templates, const std::string& out) {
    const std::string view = read_file(templates + "/effect_view.js");
    const std::string page = page_text::filled(read_file(templates + "/effect_page.html"),
                                               "@EFFECT_VIEW@", view);
    std::string effects = "[";
    for (const ProgramEntry& program : all_programs()) {
        const std::string object = effect_object(program);
        page_text::write_file(out + "/" + program.name + ".html",
                   page_text::filled(page_text::filled(page, "@NAME@", program.name),
                                     "@EFFECT@", object));
        effects += "\n  " + object + ",";
    }
    effects.back() = '\n';
    effects += "]";
    page_text::write_file(out + "/index.html",
               page_text::filled(page_text::filled(read_file(templates + "/gallery.html"),
                                                   "@EFFECT_VIEW@", view),
                                 "@EFFECTS@", effects));
}

int usage() {
    std::fprintf(stderr, "usage: make_web_pages TEMPLATE_DIR OUT_DIR | make_web_pages --text NAME\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return usage();
    try {
        if (std::string(argv[1]) == "--text") {
            const ProgramEntry* program = find_program(argv[2]);
            if (!program) {
                std::fprintf(stderr, "make_web_pages: no program %s (%s)\n", argv[2],
                             program_names().c_str());
                return 2;
            }
            std::fputs(translated(*program).text.c_str(), stdout);
            return 0;
        }
        write_pages(argv[1], argv[2]);
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "make_web_pages: %s\n", error.what());
        return 1;
    }
    return 0;
}

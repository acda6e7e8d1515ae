// Writes the GNOME Shell 43-44 form of the extension's ES modules
// (legacy_module.h): each MODULE.js given, into OUT_DIR under its own name.
//
//   make_legacy_modules OUT_DIR MODULE.js...
//
// Exit code 0 on success, 1 when a module cannot be read, translated or
// written, 2 on bad arguments.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "savers/gnome_shell/legacy_module.h"

namespace {

std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_legacy_modules OUT_DIR MODULE.js...\n");
        return 2;
    }
    const std::filesystem::path out_dir = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path module = argv[i];
        try {
            write(out_dir / module.filename(), legacy_module::translated(read(module)));
        } catch (const std::runtime_error& error) {
            std::fprintf(stderr, "make_legacy_modules: %s: %s\n", module.string().c_str(),
                         error.what());
            return 1;
        }
    }
    return 0;
}

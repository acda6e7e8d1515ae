#include "tools/web/page_text.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "tools/web/glsl_es_translation.h"

namespace page_text {

std::string quoted(const std::string& text) {
    std::string literal = "\"";
    for (const char ch : text) {
        switch (ch) {
            case '"': literal += "\\\""; break;
            case '\\': literal += "\\\\"; break;
            case '\n': literal += "\\n"; break;
            case '<': literal += "\\u003c"; break;
            default:
                if (static_cast<unsigned char>(ch) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", ch);
                    literal += escaped;
                } else {
                    literal += ch;
                }
        }
    }
    return literal + "\"";
}

std::string filled(std::string page, const std::string& placeholder, const std::string& value) {
    const size_t at = page.find(placeholder);
    if (at == std::string::npos || page.find(placeholder, at + 1) != std::string::npos)
        throw std::runtime_error("the template needs exactly one " + placeholder);
    return page.replace(at, placeholder.size(), value);
}

glsl_es::Translation translated(const std::string& name, const std::string& text,
                                const glsl_es::ShadingDialect& dialect) {
    try {
        return glsl_es::translate(text, dialect);
    } catch (const glsl_es::TranslationError& error) {
        throw std::runtime_error("the " + name +
                                 " text has a construct the translation does not know: " +
                                 error.what());
    }
}

void write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace page_text

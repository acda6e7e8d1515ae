#include "tools/web/page_text.h"

#include <cstdio>
#include <stdexcept>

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

}  // namespace page_text

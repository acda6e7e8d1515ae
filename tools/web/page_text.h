#pragma once

#include <string>

#include "tools/web/glsl_es_translation.h"

// Pieces of the generated pages' text.
namespace page_text {

// A JavaScript string literal (JSON) of any text, safe inside a script
// element: "<" is escaped so that no "</script>" can end the element early.
std::string quoted(const std::string& text);

// The template with its one occurrence of each placeholder replaced.
// Throws std::runtime_error when a placeholder is missing or repeated.
std::string filled(std::string page, const std::string& placeholder, const std::string& value);

// The program NAME's text translated into a dialect. Throws
// std::runtime_error naming the program when the text has a construct the
// translation does not know, which stops the build.
glsl_es::Translation translated(const std::string& name, const std::string& text,
                                const glsl_es::ShadingDialect& dialect);

// Writes a generated file whole. Throws std::runtime_error when it cannot.
void write_file(const std::string& path, const std::string& text);

}  // namespace page_text

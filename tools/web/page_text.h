#pragma once

#include <string>

// Pieces of the generated pages' text.
namespace page_text {

// A JavaScript string literal (JSON) of any text, safe inside a script
// element: "<" is escaped so that no "</script>" can end the element early.
std::string quoted(const std::string& text);

// The template with its one occurrence of each placeholder replaced.
// Throws std::runtime_error when a placeholder is missing or repeated.
std::string filled(std::string page, const std::string& placeholder, const std::string& value);

}  // namespace page_text

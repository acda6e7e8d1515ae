#pragma once

#include <string>

// The --help text.
std::string usage_text();

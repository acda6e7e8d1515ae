#pragma once

#include <optional>
#include <string>

#include "tools/render/render_options.h"

// Makes sure the pictures can be written before anything is drawn: a single
// picture's or a clip's folder must exist and take a file; a sequence's folder is made
// (with its parents) when missing. Each check writes and removes a
// temporary file, the same step the pictures take, so what passes here will
// not fail on permissions later. Returns why not, as one line.
std::optional<std::string> prepare_output_folder(const RenderOptions& options);

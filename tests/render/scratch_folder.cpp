#include "tests/render/scratch_folder.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "plasma-render-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::vector<std::string> ScratchFolder::contents() const {
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(path_))
        entries.push_back(entry.path().lexically_relative(path_).string());
    std::sort(entries.begin(), entries.end());
    return entries;
}

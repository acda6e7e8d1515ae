#include "tools/render/output_folder.h"

#include <filesystem>
#include <system_error>

#include "tools/render/atomic_file.h"

namespace fs = std::filesystem;

namespace {

std::optional<std::string> check_folder_takes_files(const fs::path& folder) {
    try {
        AtomicFile probe((folder / "write-check").string());
    } catch (const FileError& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> prepare_output_folder(const RenderOptions& options) {
    const fs::path out(options.out);
    std::error_code error;
    if (options.format != OutputFormat::png_sequence) {
        if (fs::is_directory(out, error))
            return options.format == OutputFormat::clip
                       ? "--out '" + options.out + "' is a folder; a clip needs a name of its own"
                       : "--out '" + options.out +
                             "' is a folder; name a picture, or write a sequence into it with "
                             "--out '" + options.out + "/' --frames N";
        if (out.filename().empty()) return "--out '" + options.out + "' names no file";
        return check_folder_takes_files(out.parent_path().empty() ? fs::path(".")
                                                                  : out.parent_path());
    }
    if (fs::exists(out, error) && !fs::is_directory(out, error))
        return "--out '" + options.out + "' is a file; a sequence needs a folder";
    fs::create_directories(out, error);
    if (error) return "cannot make folder '" + options.out + "': " + error.message();
    return check_folder_takes_files(out);
}

#include "tools/render/output_folder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unordered_set>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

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

// The target without a final "/", which names the same folder.
fs::path folder_path(const std::string& target) {
    fs::path path(target);
    if (!path.has_filename() && path.has_parent_path() && path != path.root_path())
        path = path.parent_path();
    return path;
}

// The target, or its closest parent, that exists; "." for a relative name
// none of whose parents exist.
fs::path nearest_existing(const fs::path& target) {
    std::error_code error;
    for (fs::path path = target; !path.empty(); path = path.parent_path()) {
        if (fs::exists(path, error)) return path;
        if (path == path.parent_path()) break;
    }
    return ".";
}

// Whether `name` is frame of `program`'s sequence: PROGRAM-NNNNN.png.
bool is_frame_of(const std::string& name, const std::string& program) {
    const std::string prefix = program + "-";
    if (name.size() != prefix.size() + 9 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - 4, 4, ".png") != 0)
        return false;
    for (size_t at = prefix.size(); at < prefix.size() + 5; ++at)
        if (name[at] < '0' || name[at] > '9') return false;
    return true;
}

std::string reason(const std::string& doing, const fs::path& path, int error_number) {
    return "cannot " + doing + " '" + path.string() + "': " + std::strerror(error_number);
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
    const fs::path target = folder_path(options.out);
    if (fs::exists(target, error) && !fs::is_directory(target, error))
        return "--out '" + options.out + "' is a file; a sequence needs a folder";
    const fs::path nearest = nearest_existing(target);
    if (!fs::is_directory(nearest, error))
        return reason("make folder", options.out, ENOTDIR);
    return std::nullopt;
}

SequenceFolder::SequenceFolder(const std::string& target, const std::string& program)
    : target_(folder_path(target).string()),
      program_(program),
      nearest_(nearest_existing(target_).string()),
      temporary_(nearest_, nearest_ == target_ ? program : folder_path(target).filename().string()) {}

std::string SequenceFolder::frame_path(const std::string& final_path) const {
    return (fs::path(temporary_.path()) / fs::path(final_path).filename()).string();
}

std::string SequenceFolder::in_target_terms(const std::string& message) const {
    std::string text = message;
    const std::string& temporary = temporary_.path();
    for (size_t at; (at = text.find(temporary)) != std::string::npos;)
        text.replace(at, temporary.size(), target_);
    return text;
}

void SequenceFolder::commit() {
    temporary_.commit([&](const std::string& temporary) {
        if (nearest_ != target_) {
            // A new folder: its missing parents, then the whole folder by one
            // rename. Parents made here are removed again if that fails.
            std::vector<fs::path> made;
            for (fs::path parent = fs::path(target_).parent_path(); !parent.empty() &&
                                                                     parent != fs::path(nearest_);
                 parent = parent.parent_path())
                made.insert(made.begin(), parent);
            const auto undo = [&made] {
                for (auto parent = made.rbegin(); parent != made.rend(); ++parent) rmdir(parent->c_str());
            };
            for (const fs::path& parent : made) {
                if (::mkdir(parent.c_str(), 0777) != 0 && errno != EEXIST) {
                    const int error_number = errno;
                    undo();
                    throw FileError(reason("make folder", parent, error_number));
                }
            }
            if (std::rename(temporary.c_str(), target_.c_str()) != 0) {
                const int error_number = errno;
                undo();
                throw FileError(reason("put in place", target_, error_number));
            }
            return;
        }
        // An existing folder: each new frame replaces the one of its name,
        // then the frames of an earlier, longer run go.
        std::unordered_set<std::string> new_frames;
        for (const auto& entry : fs::directory_iterator(temporary))
            new_frames.insert(entry.path().filename().string());
        for (const std::string& name : new_frames) {
            const fs::path into = fs::path(target_) / name;
            if (std::rename((fs::path(temporary) / name).c_str(), into.c_str()) != 0)
                throw FileError(reason("put in place", into, errno));
        }
        std::vector<fs::path> earlier;
        for (const auto& entry : fs::directory_iterator(target_)) {
            const std::string name = entry.path().filename().string();
            if (is_frame_of(name, program_) && new_frames.count(name) == 0)
                earlier.push_back(entry.path());
        }
        for (const fs::path& frame : earlier)
            if (unlink(frame.c_str()) != 0)
                throw FileError(reason("remove the earlier frame", frame, errno));
    });
}

#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tools/program_index/program_index.h"

struct ClipFormat;  // clip_formats.h

// What --out names: one picture, a folder of numbered pictures, or one clip
// file whose format its extension names.
enum class OutputFormat { png_picture, png_sequence, clip };

// What one run of plasma-render is asked to do, checked and complete.
struct RenderOptions {
    const ProgramEntry* program = nullptr;
    std::string out;  // the PNG file, the folder of a sequence, or the clip file
    OutputFormat format = OutputFormat::png_picture;
    const ClipFormat* clip = nullptr;  // the clip's row in clip_formats(), for a clip
    int width = 1024;
    int height = 768;
    // Set by --effect-time: the effect time of the single frame, as given.
    // Otherwise the picture is timed in wall-clock seconds from `seconds`.
    std::optional<float> effect_time;
    double seconds = 0.0;
    int frames = 0;  // 0 for a single frame, else the length of the sequence
    double fps = 30.0;
    // --quality of a lossy clip, 0 (smallest) to 100 (best); unset means the
    // format's default, and lossless for WebP.
    std::optional<int> quality;
};

struct HelpRequest {};
struct VersionRequest {};

// Why a command line was refused, as one line without the program's name.
struct OptionError {
    std::string message;
};

using ParsedCommandLine =
    std::variant<RenderOptions, HelpRequest, VersionRequest, OptionError>;

// Reads the arguments after the program's own name. Touches nothing outside
// its arguments, so every refusal is decided here, before anything is drawn;
// only the output folder is checked later, against the file system.
ParsedCommandLine parse_render_options(const std::vector<std::string>& arguments);

// Largest accepted side and sequence length, for messages and tests.
constexpr int largest_side = 16384;
constexpr int most_frames = 100000;  // frame numbers keep five digits

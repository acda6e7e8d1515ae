#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tools/program_index/program_index.h"

// What --out names: one picture, a folder of numbered pictures, or one clip
// file whose format its extension names.
enum class OutputFormat { png_picture, png_sequence, mp4, webm, webp, gif };

// The clip format named by the path's extension, or png_picture when the
// path names none.
OutputFormat clip_format_of(const std::string& path);

// What one run of plasma-render is asked to do, checked and complete.
struct RenderOptions {
    const ProgramEntry* program = nullptr;
    std::string out;  // the PNG file, the folder of a sequence, or the clip file
    OutputFormat format = OutputFormat::png_picture;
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

// Why a command line was refused, as one line without the program's name.
struct OptionError {
    std::string message;
};

using ParsedCommandLine = std::variant<RenderOptions, HelpRequest, OptionError>;

// Reads the arguments after the program's own name. Touches nothing outside
// its arguments, so every refusal is decided here, before anything is drawn;
// only the output folder is checked later, against the file system.
ParsedCommandLine parse_render_options(const std::vector<std::string>& arguments);

// Largest accepted side and sequence length, for messages and tests.
constexpr int largest_side = 16384;
constexpr int most_frames = 100000;            // frame numbers keep five digits
constexpr int largest_webp_side = 16383;       // the format's 14-bit sides
constexpr int most_h264_macroblocks = 139264;  // H.264's largest frame (level 6.2)

#include "tools/render/clip_formats.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "tools/render/gif_file.h"
#include "tools/render/png_file.h"
#include "tools/render/video_file.h"
#include "tools/render/webp_file.h"

const std::vector<ClipFormat>& clip_formats() {
    // Each row: the extension, its note in --help and its name in refusals;
    // its size rules and the frame rates it stores and plays; how it takes --quality, and
    // its default; its passes, frame conversion and writer.
    // clang-format off
    static const std::vector<ClipFormat> formats{
        // The largest H.264 frame (level 6.2) has 139264 blocks. Quality 70
        // is CRF 15 of H.264's 51 and 19 of VP9's 63, which keep the one-
        // and two-pixel dither checker (see the README for the bit rates).
        // Players show video from 1 to 240 frames a second.
        {".mp4", "H.264", "H.264",
         {true, 0, 139264, "8192x4352"}, {{1, 1}, {240, 1}},
         QualityUse::lossy, 70, 1, yuv420_bt709, open_mp4_file},
        {".webm", "VP9", "VP9",
         {true, 0, 0, ""}, {{1, 1}, {240, 1}},
         QualityUse::lossy, 70, 1, yuv420_bt709, open_webm_file},
        // Sides of 14 bits; frame durations in whole thousandths of a
        // second, of 24 bits.
        {".webp", "animated, lossless unless --quality is given", "WebP",
         {false, 16383, 0, ""}, {{1000, 16777215}, {1000, 1}},
         QualityUse::lossless_unless_given, 0, 1, top_down_rgb, open_webp_file},
        // Delays in whole hundredths of a second, of 16 bits, and players
        // show a frame shorter than 2/100 s for 1/10 s. The first pass
        // chooses the clip's one palette, the second encodes.
        {".gif", "one palette a clip", "GIF",
         {false, 0, 0, ""}, {{100, 65535}, {50, 1}},
         QualityUse::refused, 0, 2, top_down_rgb, open_gif_file},
    };
    // clang-format on
    return formats;
}

std::string FrameRate::text() const {
    return denominator == 1 ? std::to_string(numerator)
                            : std::to_string(numerator) + "/" + std::to_string(denominator);
}

bool RateRange::holds(double fps) const {
    // Compared as fractions, so that each end itself is inside.
    return fps * static_cast<double>(lowest.denominator) >= static_cast<double>(lowest.numerator) &&
           fps * static_cast<double>(highest.denominator) <=
               static_cast<double>(highest.numerator);
}

std::string RateRange::text() const {
    std::string low = lowest.text();
    if (lowest.denominator != 1) {
        // Two significant digits, without an exponent: "0.0015".
        const int decimals = std::max(0, 1 - static_cast<int>(std::floor(std::log10(lowest.value()))));
        char about[48];
        std::snprintf(about, sizeof about, " (about %.*f)", decimals, lowest.value());
        low += about;
    }
    return low + " to " + highest.text();
}

bool ends_with_extension(const std::string& path, const std::string& extension) {
    if (path.size() < extension.size()) return false;
    const size_t start = path.size() - extension.size();
    for (size_t at = 0; at < extension.size(); ++at)
        if (std::tolower(static_cast<unsigned char>(path[start + at])) !=
            std::tolower(static_cast<unsigned char>(extension[at])))
            return false;
    return true;
}

const ClipFormat* clip_format_of(const std::string& path) {
    for (const ClipFormat& clip : clip_formats())
        if (ends_with_extension(path, clip.extension)) return &clip;
    return nullptr;
}

std::string word_list(const std::vector<std::string>& items, const std::string& last_joint) {
    std::string words;
    for (size_t item = 0; item < items.size(); ++item) {
        if (item > 0) words += item + 1 == items.size() ? " " + last_joint + " " : ", ";
        words += items[item];
    }
    return words;
}

std::string extensions_where(const std::function<bool(const ClipFormat&)>& picked,
                             const std::string& last_joint) {
    std::vector<std::string> extensions;
    for (const ClipFormat& clip : clip_formats())
        if (picked(clip)) extensions.push_back(clip.extension);
    return word_list(extensions, last_joint);
}

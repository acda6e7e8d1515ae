#include "tools/render/clip_formats.h"

#include "tools/render/gif_file.h"
#include "tools/render/png_file.h"
#include "tools/render/video_file.h"
#include "tools/render/webp_file.h"

const std::vector<ClipFormat>& clip_formats() {
    // Each row: the extension, its note in --help and its name in refusals;
    // its size rules and most frames a second; how it takes --quality, and
    // its default; its passes, frame conversion and writer.
    // clang-format off
    static const std::vector<ClipFormat> formats{
        // The largest H.264 frame (level 6.2) has 139264 blocks. Quality 70
        // is CRF 15 of H.264's 51 and 19 of VP9's 63, which keep the one-
        // and two-pixel dither checker (see the README for the bit rates).
        {".mp4", "H.264", "H.264",
         {true, 0, 139264, "8192x4352"}, 0,
         QualityUse::lossy, 70, 1, yuv420_bt709, open_mp4_file},
        {".webm", "VP9", "VP9",
         {true, 0, 0, ""}, 0,
         QualityUse::lossy, 70, 1, yuv420_bt709, open_webm_file},
        // Sides of 14 bits; frame times in whole thousandths of a second.
        {".webp", "animated, lossless unless --quality is given", "WebP",
         {false, 16383, 0, ""}, 1000,
         QualityUse::lossless_unless_given, 0, 1, top_down_rgb, open_webp_file},
        // Frame times in whole hundredths of a second, and players show a
        // frame shorter than 2/100 s for 1/10 s. The first pass chooses the
        // clip's one palette, the second encodes.
        {".gif", "one palette a clip", "GIF",
         {false, 0, 0, ""}, 50,
         QualityUse::refused, 0, 2, top_down_rgb, open_gif_file},
    };
    // clang-format on
    return formats;
}

const ClipFormat* clip_format_of(const std::string& path) {
    for (const ClipFormat& clip : clip_formats()) {
        const std::string extension = clip.extension;
        if (path.size() >= extension.size() &&
            path.compare(path.size() - extension.size(), extension.size(), extension) == 0)
            return &clip;
    }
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

std::string extensions_where(const std::function<bool(const ClipFormat&)>& picked) {
    std::vector<std::string> extensions;
    for (const ClipFormat& clip : clip_formats())
        if (picked(clip)) extensions.push_back(clip.extension);
    return word_list(extensions);
}

#include "tools/render/usage_text.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/program_index/program_index.h"
#include "tools/render/clip_formats.h"
#include "tools/render/render_options.h"

namespace {

// An option and what it does, the text in a column of its own, wrapped
// before the 80th column; a newline in `text` starts a new line.
std::string described_option(const std::string& option, const std::string& text) {
    constexpr size_t text_column = 21;
    constexpr size_t widest_line = 79;
    std::string lines;
    std::string line = "  " + option;
    line.resize(text_column, ' ');
    std::istringstream paragraphs(text);
    for (std::string paragraph; std::getline(paragraphs, paragraph);) {
        std::istringstream words(paragraph);
        bool line_empty = true;
        for (std::string word; words >> word;) {
            if (!line_empty && line.size() + 1 + word.size() > widest_line) {
                lines += line + "\n";
                line.assign(text_column, ' ');
                line_empty = true;
            }
            line += (line_empty ? "" : " ") + word;
            line_empty = false;
        }
        lines += line + "\n";
        line.assign(text_column, ' ');
    }
    return lines;
}

// ".mp4 (H.264), ... or .gif (one palette a clip)"
std::string clip_extensions() {
    std::vector<std::string> formats;
    for (const ClipFormat& clip : clip_formats())
        formats.push_back(std::string(clip.extension) + " (" + clip.help_note + ")");
    return word_list(formats, "or");
}

// "50 for .gif, 1000 for .webp": the formats that limit the rate, the
// strictest first.
std::string fps_limits() {
    std::vector<const ClipFormat*> limited;
    for (const ClipFormat& clip : clip_formats())
        if (clip.most_fps > 0) limited.push_back(&clip);
    std::stable_sort(limited.begin(), limited.end(), [](const ClipFormat* a, const ClipFormat* b) {
        return a->most_fps < b->most_fps;
    });
    std::string limits;
    for (const ClipFormat* clip : limited)
        limits += (limits.empty() ? "" : ", ") + std::to_string(clip->most_fps) + " for " +
                  clip->extension;
    return limits;
}

// ".mp4 and .webm 70, .webp lossless": the formats that take --quality,
// those of the same default together.
std::string quality_defaults() {
    std::vector<std::pair<std::string, std::vector<std::string>>> defaults;
    for (const ClipFormat& clip : clip_formats()) {
        if (!clip.takes_quality()) continue;
        const std::string value = clip.quality == QualityUse::lossy
                                      ? std::to_string(clip.default_quality)
                                      : std::string("lossless");
        auto same = std::find_if(defaults.begin(), defaults.end(),
                                 [&](const auto& group) { return group.first == value; });
        if (same == defaults.end()) same = defaults.insert(defaults.end(), {value, {}});
        same->second.push_back(clip.extension);
    }
    std::string text;
    for (const auto& [value, extensions] : defaults)
        text += (text.empty() ? "" : ", ") + word_list(extensions) + " " + value;
    return text;
}

}  // namespace

std::string usage_text() {
    // The options that the clip formats' rules fill in.
    const std::string out_clip = described_option(
        "--out CLIP", "with --frames: one clip file, by its extension:\n" + clip_extensions());
    // The formats on a line of their own, where their list has room to grow.
    const std::string size = described_option(
        "--size WxH",
        "picture size in pixels (default 1024x768); even for\n" +
            extensions_where([](const ClipFormat& clip) { return clip.sizes.even_sides; }));
    const std::string limits = fps_limits();
    const std::string fps =
        described_option("--fps F", "frames per second of running time (default 30" +
                                        (limits.empty() ? "" : "; at most " + limits) +
                                        ");\nframe n shows S + n/F seconds");
    const std::string quality =
        described_option("--quality Q", "0 (smallest) to 100 (best) for " +
                                            extensions_where(&ClipFormat::takes_quality) +
                                            " (defaults: " + quality_defaults() + ")");
    return "usage: plasma-render PROGRAM --out FILE.png [--size WxH] "
           "[--effect-time A | --seconds S]\n"
           "       plasma-render PROGRAM --out DIR --frames N [--fps F] [--size WxH] "
           "[--seconds S]\n"
           "       plasma-render PROGRAM --out CLIP --frames N [--fps F] [--size WxH] "
           "[--seconds S] [--quality Q]\n"
           "\n"
           "Draws PROGRAM's effect offscreen, without a display, and writes PNG files\n"
           "or one clip file.\n"
           "PROGRAM is one of " +
           program_names() +
           ".\n"
           "\n"
           "  --out FILE.png     the picture to write; its folder must exist\n"
           "  --out DIR          with --frames: the folder of the sequence, made if missing;\n"
           "                     frames are written as DIR/PROGRAM-00000.png, -00001.png, ...\n" +
           out_clip + size +
           "  --effect-time A    draw at effect time A (default 0)\n"
           "  --seconds S        draw as the program would after S seconds of running:\n"
           "                     effect time S x the program's speed factor\n"
           "  --frames N         write N frames (1 to " +
           std::to_string(most_frames) + ")\n" + fps + quality +
           "  -h, --help         show this text\n"
           "\n"
           "Each file is written under a temporary name and renamed into place when complete.\n"
           "A sequence or clip shows a progress bar when standard error is a terminal.\n"
           "Exit status: 0 done, 1 rendering or writing failed, 2 bad command line or output "
           "folder.\n";
}

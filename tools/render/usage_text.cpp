#include "tools/render/usage_text.h"

#include <algorithm>
#include <functional>
#include <optional>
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

// "A and B x, C y": each format's `value`, the formats of the same value
// together in the order of their first; a format without one is left out.
std::string grouped_by(const std::function<std::optional<std::string>(const ClipFormat&)>& value) {
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    for (const ClipFormat& clip : clip_formats()) {
        const std::optional<std::string> own = value(clip);
        if (!own) continue;
        auto same = std::find_if(groups.begin(), groups.end(),
                                 [&](const auto& group) { return group.first == *own; });
        if (same == groups.end()) same = groups.insert(groups.end(), {*own, {}});
        same->second.push_back(clip.extension);
    }
    std::string text;
    for (const auto& [shared, extensions] : groups)
        text += (text.empty() ? "" : ", ") + word_list(extensions) + " " + shared;
    return text;
}

// ".mp4 and .webm 1 to 240, .gif 100/65535 (about 0.0015) to 50": the
// rates each clip format stores and plays, those of the same range
// together.
std::string rate_ranges() {
    return grouped_by([](const ClipFormat& clip) -> std::optional<std::string> {
        return clip.rates.text();
    });
}

// ".mp4 and .webm 70, .webp lossless": the formats that take --quality,
// those of the same default together.
std::string quality_defaults() {
    return grouped_by([](const ClipFormat& clip) -> std::optional<std::string> {
        if (!clip.takes_quality()) return std::nullopt;
        return clip.quality == QualityUse::lossy ? std::to_string(clip.default_quality)
                                                 : std::string("lossless");
    });
}

}  // namespace

std::string usage_text() {
    const std::string out_folder = described_option(
        "--out DIR/", "with --frames: the folder of the sequence, a name ending in / or "
                      "without an extension, made if missing; frames are written as "
                      "DIR/PROGRAM-00000.png, -00001.png, ...");
    // The options that the clip formats' rules fill in.
    const std::string out_clip = described_option(
        "--out CLIP", "with --frames: one clip file, by its extension:\n" + clip_extensions());
    // The formats on a line of their own, where their list has room to grow.
    const std::string size = described_option(
        "--size WxH",
        "picture size in pixels (default 1024x768); even for\n" +
            extensions_where([](const ClipFormat& clip) { return clip.sizes.even_sides; }));
    const std::string fps = described_option(
        "--fps F", "frames per second of running time (default 30); frame n shows S + n/F "
                   "seconds; for a clip: " + rate_ranges());
    const std::string quality =
        described_option("--quality Q", "0 (smallest) to 100 (best) for " +
                                            extensions_where(&ClipFormat::takes_quality) +
                                            " (defaults: " + quality_defaults() + ")");
    return "usage: plasma-render PROGRAM --out FILE.png [--size WxH] "
           "[--effect-time A | --seconds S]\n"
           "       plasma-render PROGRAM --out DIR/ --frames N [--fps F] [--size WxH] "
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
           "  --out FILE.png     the picture to write (.png in any case); its folder must\n"
           "                     exist\n" +
           out_folder + out_clip + size +
           "  --effect-time A    draw at effect time A (default 0)\n"
           "  --seconds S        draw as the program would after S seconds of running:\n"
           "                     effect time S x the program's speed factor\n"
           "  --frames N         write N frames (1 to " +
           std::to_string(most_frames) + ")\n" + fps + quality +
           "  -h, --help         show this text\n"
           "  --version          show the version\n"
           "\n"
           "Each file is written under a temporary name and renamed into place when\n"
           "complete; a sequence is made in a temporary folder and put in place when all\n"
           "its frames are, replacing the frames of an earlier run of PROGRAM there.\n"
           "A sequence or clip shows a progress bar when standard error is a terminal.\n"
           "Exit status: 0 done, 1 rendering or writing failed, 2 bad command line or output "
           "folder.\n";
}

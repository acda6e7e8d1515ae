#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/offscreen/frame.h"
#include "tools/render/clip_writer.h"

// How --quality applies to a clip format.
enum class QualityUse {
    refused,                // the format has no quality to set
    lossy,                  // lossy, at default_quality unless --quality is given
    lossless_unless_given,  // lossless, or lossy at the quality --quality gives
};

// The sizes a format's frames can have, besides any picture's 1 to
// largest_side pixels a side (render_options.h). 0 sets no limit.
struct SizeRules {
    bool even_sides;                  // colour is stored at half resolution (4:2:0)
    int largest_side;                 // pixels a side
    int most_blocks;                  // of 16x16 pixels in a frame
    const char* most_blocks_example;  // a size with that many blocks, for the refusal
};

// A number of frames a second as a fraction, so that a limit such as
// 100/65535 (a delay of 655.35 s) is held exactly.
struct FrameRate {
    long long numerator;
    long long denominator;

    double value() const { return static_cast<double>(numerator) / static_cast<double>(denominator); }
    // "50", "100/65535"
    std::string text() const;
};

// The frame rates a format can store and players honour, both ends included.
struct RateRange {
    FrameRate lowest;
    FrameRate highest;

    bool holds(double fps) const;
    // "1 to 240", "100/65535 (about 0.0015) to 50"
    std::string text() const;
};

// One clip format: all that sets one clip format apart from another, read
// by the option checks, --help and the clip output. A new format is a row
// in clip_formats() and a writer.
struct ClipFormat {
    const char* extension;  // ".mp4": how the end of --out names it
    const char* help_note;  // what --help says of it, in brackets after the extension
    const char* name;       // how a refusal of its sizes names it: "H.264"
    SizeRules sizes;
    RateRange rates;
    QualityUse quality;
    int default_quality;  // of a lossy format, 0 (smallest) to 100 (best)
    // How often the frames are drawn and handed to the writer: twice for a
    // writer that reads the whole clip before it encodes.
    int passes;
    // Turns a drawn frame into what the writer takes; runs on the worker
    // threads, several frames at once.
    std::vector<uint8_t> (*prepare)(const offscreen::Frame& frame);
    std::unique_ptr<ClipWriter> (*open)(const ClipSettings& settings);

    bool takes_quality() const { return quality != QualityUse::refused; }
};

// Every clip format, in the order --help names them.
const std::vector<ClipFormat>& clip_formats();

// The format whose extension ends `path`, in any case (".MP4" is an
// .mp4), or null for a path that names no clip.
const ClipFormat* clip_format_of(const std::string& path);

// Whether `path` ends with `extension` (".png"), letters in any case.
bool ends_with_extension(const std::string& path, const std::string& extension);

// The items in words: "a", "a and b", "a, b and c"; `last_joint` takes the
// place of "and".
std::string word_list(const std::vector<std::string>& items, const std::string& last_joint = "and");

// The extensions of the formats `picked` keeps, in words: ".mp4 and .webm".
std::string extensions_where(const std::function<bool(const ClipFormat&)>& picked,
                             const std::string& last_joint = "and");

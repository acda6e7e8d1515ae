#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tools/offscreen/frame.h"
#include "tools/render/clip_writer.h"
#include "tools/render/render_options.h"

// How --quality applies to a clip format.
enum class QualityUse {
    refused,                // the format has no quality to set
    lossy,                  // lossy, at default_quality unless --quality is given
    lossless_unless_given,  // lossless, or lossy at the quality --quality gives
};

// One clip format: everything that differs from one clip format to another.
struct ClipFormat {
    OutputFormat format;
    QualityUse quality;
    int default_quality;  // of a lossy format
    // How often the frames are drawn and handed to the writer: twice for a
    // writer that reads the whole clip before it encodes.
    int passes;
    // Turns a drawn frame into what the writer takes; runs on the worker
    // threads, several frames at once.
    std::vector<uint8_t> (*prepare)(const offscreen::Frame& frame);
    std::unique_ptr<ClipWriter> (*open)(const ClipSettings& settings);
};

// The row of a clip format; throws std::logic_error for a PNG format.
const ClipFormat& clip_format(OutputFormat format);

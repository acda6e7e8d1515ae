#pragma once

#include <memory>

#include "tools/render/clip_writer.h"

// An animated GIF with one palette for the whole clip, looping for ever,
// made with FFmpeg's palette filters: the clip is handed over twice, its
// frames from top_down_rgb (png_file.h). Pass 0 chooses the 256 colours
// that serve all its frames best, pass 1 maps every frame onto them.
// Throws FileError or EncodeError.
std::unique_ptr<ClipWriter> open_gif_file(const ClipSettings& settings);

// The timestamp of frame `number` in the hundredths of a second GIF stores:
// n/F rounded, so that the delays' running total stays within half a
// hundredth of a second of the frames' times.
long gif_timestamp_cs(double fps, int number);

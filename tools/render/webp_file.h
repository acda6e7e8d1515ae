#pragma once

#include <memory>

#include "tools/render/clip_writer.h"

// An animated WebP, looping for ever, its frames from top_down_rgb
// (png_file.h): lossless unless settings.quality asks for lossy frames of
// that quality. Each frame is encoded as a key frame and written to the
// file at once, so memory does not grow with the clip. Throws FileError or
// EncodeError.
std::unique_ptr<ClipWriter> open_webp_file(const ClipSettings& settings);

// The timestamp of frame `number` in the whole milliseconds WebP stores:
// n/F rounded, so that the durations' running total stays within half a
// millisecond of the frames' times.
int webp_timestamp_ms(double fps, int number);

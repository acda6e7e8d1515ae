#pragma once

#include <memory>

#include "tools/render/clip_writer.h"

// An animated WebP written with libwebp's animation encoder, looping for
// ever, its frames from top_down_rgb (png_file.h): lossless unless
// settings.quality asks for lossy frames of that quality. Throws
// EncodeError.
std::unique_ptr<ClipWriter> open_webp_file(const ClipSettings& settings);

// The timestamp of frame `number` in the whole milliseconds WebP stores.
int webp_timestamp_ms(double fps, int number);

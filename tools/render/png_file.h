#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/offscreen/frame.h"

// The frame as a top-down picture of three channels, for encoders that
// take it so. The alpha channel is dropped: it carries the shader's dither
// level, which a window never shows.
std::vector<uint8_t> top_down_rgb(const offscreen::Frame& frame);

// How hard to compress: a single picture is kept small; a frame of a
// sequence, mostly read once by an encoder, is written several times faster
// for about a quarter more bytes.
enum class PngCompression { small, fast };

// Writes the frame as an 8-bit RGB PNG file through AtomicFile, so the file
// either appears complete or not at all. Throws FileError.
void write_png_file(const offscreen::Frame& frame, const std::string& path,
                    PngCompression compression = PngCompression::small);

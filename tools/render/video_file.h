#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tools/offscreen/frame.h"
#include "tools/render/clip_writer.h"

// The frame in the clip's pixel format: 8-bit 4:2:0 Y, U and V planes one
// after the other, converted with the BT.709 matrix into limited range
// (16-235), the way the file is tagged. Rows run top-down. Thread-safe.
std::vector<uint8_t> yuv420_bt709(const offscreen::Frame& frame);

// An .mp4 (H.264) or .webm (VP9) file written through FFmpeg's libraries,
// its frames from yuv420_bt709, at settings.quality (which must be set).
// Opens the encoder and the file; throws FileError or EncodeError.
std::unique_ptr<ClipWriter> open_mp4_file(const ClipSettings& settings);
std::unique_ptr<ClipWriter> open_webm_file(const ClipSettings& settings);

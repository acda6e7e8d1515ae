#pragma once

#include <string>
#include <vector>

#include "tests/support/png_reading.h"

// A clip file decoded whole by the format's own reference decoder, frames as
// 8-bit RGB rows top-down, with what its headers say.
struct DecodedClip {
    std::string codec;          // "h264", "vp9", "gif", "webp"
    std::string pixel_format;   // as decoded: "yuv420p", "bgra", ...; "rgba" for WebP
    std::string colour_matrix;  // the stream's tag: "bt709", "unknown", ...
    std::string colour_range;   // "tv" (limited), "pc" (full) or "unknown"
    int width = 0;
    int height = 0;
    std::vector<RgbPicture> frames;
    std::vector<double> seconds;  // each frame's time stamp
    // How long the clip plays, in seconds: as its container says, else from
    // the first frame's start to the last frame's end.
    double duration = 0;
    std::string transfer;  // the stream's tag: "iec61966-2-1", ...; "" for WebP
    // YUV clips: each frame's luma plane as stored, width x height bytes,
    // rows top-down; empty for other clips.
    std::vector<std::vector<uint8_t>> luma;
};

// .mp4, .webm and .gif through FFmpeg's libraries. YUV frames are turned
// into RGB with the matrix and range the file is tagged with, so a wrong tag
// shows as wrong colours. Throws std::runtime_error.
DecodedClip read_clip(const std::string& path);

// An animated .webp through libwebp's animation decoder.
DecodedClip read_webp_animation(const std::string& path);

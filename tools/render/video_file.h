#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/offscreen/frame.h"
#include "tools/render/render_options.h"

// Default --quality of H.264 and VP9: CRF 15 of 51 and 19 of 63, which keep
// the one- and two-pixel dither checker (see the README for the bit rates).
constexpr int default_video_quality = 70;

// The frame in the clip's pixel format: 8-bit 4:2:0 Y, U and V planes one
// after the other, converted with the BT.709 matrix into limited range
// (16-235), the way the file is tagged. Rows run top-down. Thread-safe.
std::vector<uint8_t> yuv420_bt709(const offscreen::Frame& frame);

// An .mp4 (H.264) or .webm (VP9) file written through FFmpeg's libraries
// under a temporary name, renamed into place by finish().
class VideoFile {
public:
    // Opens the encoder and the file; throws FileError or EncodeError.
    explicit VideoFile(const RenderOptions& options);
    ~VideoFile();
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;

    // Frame `number` of the clip, from yuv420_bt709; in order.
    void add(const std::vector<uint8_t>& yuv, int number);

    // Flushes the encoder, writes the index and puts the file in place.
    void finish();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

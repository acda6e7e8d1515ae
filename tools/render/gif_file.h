#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tools/render/render_options.h"

// An animated GIF with one palette for the whole clip, looping for ever,
// made with FFmpeg's palette filters: the clip is seen twice, first to
// choose the 256 colours that serve all its frames best, then to map every
// frame onto them. Written under a temporary name, put in place by finish().
class GifFile {
public:
    // Throws FileError or EncodeError (encode_error.h).
    explicit GifFile(const RenderOptions& options);
    ~GifFile();
    GifFile(const GifFile&) = delete;
    GifFile& operator=(const GifFile&) = delete;

    // First pass: frame `number`, 8-bit RGB rows top-down (top_down_rgb).
    void study(const std::vector<uint8_t>& rgb, int number);

    // Second pass, after every frame was studied: the same frames again,
    // encoded with the palette.
    void add(const std::vector<uint8_t>& rgb, int number);

    void finish();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// The timestamp of frame `number` in the hundredths of a second GIF stores.
long gif_timestamp_cs(double fps, int number);

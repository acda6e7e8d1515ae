#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tools/render/render_options.h"

// An animated WebP written with libwebp's animation encoder under a
// temporary name, looping for ever: lossless unless options.quality asks
// for lossy frames of that quality.
class WebpFile {
public:
    // Throws EncodeError (encode_error.h).
    explicit WebpFile(const RenderOptions& options);
    ~WebpFile();
    WebpFile(const WebpFile&) = delete;
    WebpFile& operator=(const WebpFile&) = delete;

    // Frame `number`, 8-bit RGB rows top-down (top_down_rgb); in order.
    void add(const std::vector<uint8_t>& rgb, int number);

    // Assembles the animation and puts the file in place; throws FileError
    // or EncodeError.
    void finish();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// The timestamp of frame `number` in the whole milliseconds WebP stores.
int webp_timestamp_ms(double fps, int number);

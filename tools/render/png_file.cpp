#include "tools/render/png_file.h"

#include <png.h>

#include <cstring>

#include "tools/render/atomic_file.h"

std::vector<uint8_t> top_down_rgb(const offscreen::Frame& frame) {
    std::vector<uint8_t> rgb(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) *
                             3);
    uint8_t* out = rgb.data();
    for (int row = frame.height - 1; row >= 0; --row)
        for (int column = 0; column < frame.width; ++column) {
            std::memcpy(out, frame.pixel(column, row), 3);
            out += 3;
        }
    return rgb;
}

void write_png_file(const offscreen::Frame& frame, const std::string& path,
                    PngCompression compression) {
    const std::vector<uint8_t> rgb = top_down_rgb(frame);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(frame.width);
    image.height = static_cast<png_uint_32>(frame.height);
    image.format = PNG_FORMAT_RGB;
    if (compression == PngCompression::fast) image.flags = PNG_IMAGE_FLAG_FAST;

    AtomicFile file(path);
    const bool encoded =
        png_image_write_to_stdio(&image, file.stream(), 0, rgb.data(), 0, nullptr) != 0;
    const std::string message = image.message;
    png_image_free(&image);
    if (!encoded) throw FileError("cannot write '" + path + "': " + message);
    file.commit();
}

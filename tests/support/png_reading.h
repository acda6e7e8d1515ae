#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/picture_view.h"

// A PNG file read back as 8-bit RGB, rows top-down as stored.
struct RgbPicture {
    int width = 0;
    int height = 0;
    bool stored_with_alpha = false;  // the file's own format had an alpha channel
    std::vector<uint8_t> rgb;

    const uint8_t* pixel(int column, int row_from_top) const {
        return rgb.data() + (static_cast<size_t>(row_from_top) * static_cast<size_t>(width) +
                             static_cast<size_t>(column)) *
                                3;
    }

    PictureView view() const { return {width, height, 3, true, rgb.data()}; }
};

// Throws std::runtime_error when the file is missing or not a PNG.
RgbPicture read_png(const std::string& path);

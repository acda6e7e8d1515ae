#pragma once

#include <cstdint>
#include <vector>

namespace offscreen {

// One rendered frame as the colour buffer holds it: 8 bits per channel, RGBA.
// Rows run bottom-up, as OpenGL reads them back: row 0 is the lowest row of
// the surface, so the pixel at (column, row) has its centre at the window
// coordinates x = column + 0.5, y = row + 0.5. Flip the rows for an image
// format that runs top-down.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows bottom-up

    // The pixel's four bytes. Not on a temporary frame, whose bytes would be
    // gone by the time the pointer is read: keep the frame first.
    const uint8_t* pixel(int column, int row) const& {
        return rgba.data() + (static_cast<size_t>(row) * static_cast<size_t>(width) +
                              static_cast<size_t>(column)) * 4;
    }
    const uint8_t* pixel(int column, int row) const&& = delete;
};

}  // namespace offscreen

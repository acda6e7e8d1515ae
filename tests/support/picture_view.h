#pragma once

#include <cstddef>
#include <cstdint>

// A picture as bytes, whatever holds them: 8 bits per channel, the first
// three channels red, green and blue.
struct PictureView {
    int width = 0;
    int height = 0;
    int channels = 3;           // 4 when alpha follows them
    bool rows_top_down = true;  // as a file stores them; bottom-up as the driver reads them back
    const uint8_t* bytes = nullptr;

    // The pixel whose centre has the window coordinates (column + 0.5,
    // row + 0.5): row 0 is the lowest row.
    const uint8_t* at(int column, int row) const {
        const int stored_row = rows_top_down ? height - 1 - row : row;
        return bytes + (static_cast<size_t>(stored_row) * static_cast<size_t>(width) +
                        static_cast<size_t>(column)) *
                           static_cast<size_t>(channels);
    }
};

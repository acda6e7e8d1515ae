#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "effects/model/effect_model.h"

// Single pixels whose colours were worked out by hand from the step lists,
// one step after another, without the model: the model test holds the model
// to them step by step and the GPU test holds the texts to their colour, so
// that a reading shared by the texts and the model cannot pass unnoticed.
struct WorkedRgb {
    float r, g, b;
};

struct WorkedPixel {
    const char* name;
    effect_model::Program program;
    int width, height;  // the surface; each equals its virtual frame, so pixels are virtual units
    int column, row;    // bottom-up: the centre is (column + 0.5, row + 0.5)
    float a;
    float raw_value;  // to two decimals
    uint32_t index;
    float p, q, r;  // not a number where not worked out
    float dither_level;
    std::optional<WorkedRgb> palette;
    WorkedRgb written;  // to three decimals
    bool clamped;       // written as the colour buffer shows it, each channel at most 1
};

inline void PrintTo(const WorkedPixel& pixel, std::ostream* out) { *out << pixel.name; }

const std::vector<WorkedPixel>& worked_pixels();

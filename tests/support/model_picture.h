#pragma once

#include <cstdint>
#include <vector>

#include "effects/model/effect_model.h"
#include "tests/support/png_reading.h"

// The CPU model's whole picture at one effect time, rows top-down like a
// file's. The centre point, whose colour is undefined (the texts divide by
// zero there), is marked so that comparisons leave it out.
struct ModelPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    std::vector<bool> defined;
};

ModelPicture model_picture(effect_model::Program program, float a, int width, int height);

// Peak signal-to-noise ratio in dB over the three channels of the defined
// pixels; infinite when they are all equal.
double psnr(const RgbPicture& picture, const ModelPicture& model);

#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "effects/model/effect_model.h"
#include "tests/gpu/effect_table.h"
#include "tools/offscreen/frame.h"

// One pixel as the driver and the model coloured it, with what the model computed for it.
struct ComparedPixel {
    int column;
    int row;  // bottom-up, as read back: window y = row + 0.5
    uint8_t gpu[4];
    uint8_t model[4];
    effect_model::Pixel modelled;
    float index_step_distance;  // from the model's raw value to the nearest index step
};

// How far the raw value lies from the nearest raw value at which the index
// steps (infinite for not-a-number). Negative raw values all give index 0,
// like those below the first step, so the nearest step above 0 counts.
float distance_to_index_step(float raw_value, IndexSteps steps);

// A frame read back from the driver held against the model, pixel by pixel.
struct FrameComparison {
    long long compared = 0;
    long long agreeing = 0;
    // Pixels whose centre is the centre point (p = 0): the texts divide by
    // zero there and their colour is undefined, so they are not compared.
    std::vector<ComparedPixel> undefined;
    std::vector<ComparedPixel> disagreeing;

    float largest_index_step_distance() const;

    double agreeing_share() const {
        return compared ? static_cast<double>(agreeing) / static_cast<double>(compared) : 0.0;
    }
};

// Compares every pixel: a pixel agrees when each of its four channels is
// within `tolerance` levels of the model's.
FrameComparison compare_with_model(const offscreen::Frame& frame, const EffectUnderTest& effect,
                                   float a, int tolerance);

// Prints up to `samples` disagreeing pixels spread over the whole list, and
// the rows and columns they span.
void describe_disagreements(std::ostream& out, const FrameComparison& comparison, int samples);

std::ostream& operator<<(std::ostream& out, const ComparedPixel& pixel);

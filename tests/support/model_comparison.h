#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "effects/model/effect_model.h"
#include "tests/support/picture_view.h"

// A picture the driver drew held against the CPU model of the same text,
// pixel by pixel. A view of four channels compares alpha too, which carries
// the dither level.

// One pixel as the picture shows it and as the model coloured it, with what
// the model computed for it.
struct ComparedPixel {
    int column;
    int row;  // bottom-up: window y = row + 0.5
    uint8_t shown[4];
    uint8_t model[4];
    effect_model::Pixel modelled;
    float index_step_distance;  // from the model's raw value to the nearest index step
};

struct ModelComparison {
    long long compared = 0;
    long long exact = 0;       // every channel equal
    long long within = 0;      // every channel within the tolerance
    // Pixels whose centre is the centre point (p = 0): the texts divide by
    // zero there and their colour is undefined, so they are not compared.
    std::vector<ComparedPixel> undefined;
    std::vector<ComparedPixel> outside;  // some channel beyond the tolerance

    double exact_share() const { return share(exact); }
    double share_within() const { return share(within); }
    float largest_index_step_distance() const;

private:
    double share(long long count) const {
        return compared ? static_cast<double>(count) / static_cast<double>(compared) : 0.0;
    }
};

// Compares every pixel with the model at effect time a on a surface of the
// picture's size.
ModelComparison compare_with_model(const PictureView& picture, effect_model::Program program,
                                   float a, int tolerance);

// How many levels one pixel's colour lies from the model's, in the compared
// channel where it lies furthest.
int difference_from_model(const PictureView& picture, effect_model::Program program, float a,
                          int column, int row);

// Whether one pixel's colour lies within `tolerance` levels of the model's in
// each compared channel.
bool matches_model(const PictureView& picture, effect_model::Program program, float a,
                   int column, int row, int tolerance);

// How far the raw value lies from the nearest raw value at which the
// program's index steps (infinite for not-a-number). Negative raw values all
// give index 0, like those below the first step, so the nearest step above 0
// counts.
float distance_to_index_step(float raw_value, effect_model::Program program);

// Whether the colour `shown` (red, green, blue) is exactly the model's colour
// of the pixel at (column, row), rows counted upward, of a picture of
// width by height pixels at effect time a: for a picture drawn smaller,
// whose pixels each show one of the picture's own.
bool shows_model_pixel(const uint8_t* shown, effect_model::Program program, float a, int column,
                       int row, int width, int height);

// Prints up to `samples` pixels outside the tolerance, spread over the whole
// list, and the rows and columns they span.
void describe_outside(std::ostream& out, const ModelComparison& comparison, int samples);

std::ostream& operator<<(std::ostream& out, const ComparedPixel& pixel);

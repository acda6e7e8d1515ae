#include "tests/gpu/frame_comparison.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>

float distance_to_index_step(float raw_value, IndexSteps steps) {
    if (std::isnan(raw_value)) return std::numeric_limits<float>::infinity();
    const auto step = [&steps](double j) {
        const double exact = steps.divisor * j;
        // Floor-first drops the fraction first: the index steps at the first
        // whole raw value not below divisor * j.
        return steps.floor_first ? std::ceil(exact) : exact;
    };
    const double below = std::max(1.0, std::floor(double{raw_value} / steps.divisor));
    double nearest = std::numeric_limits<double>::infinity();
    for (double j = below - 1; j <= below + 1; ++j)
        if (j >= 1) nearest = std::min(nearest, std::abs(raw_value - step(j)));
    return static_cast<float>(nearest);
}

float FrameComparison::largest_index_step_distance() const {
    float largest = 0.f;
    for (const auto& pixel : disagreeing) largest = std::max(largest, pixel.index_step_distance);
    return largest;
}

FrameComparison compare_with_model(const offscreen::Frame& frame, const EffectUnderTest& effect,
                                   float a, int tolerance) {
    FrameComparison comparison;
    const float b = static_cast<float>(frame.width);
    const float c = static_cast<float>(frame.height);
    for (int row = 0; row < frame.height; ++row) {
        for (int column = 0; column < frame.width; ++column) {
            // Window coordinates of the pixel centre, origin lower left.
            const float x = static_cast<float>(column) + 0.5f;
            const float y = static_cast<float>(row) + 0.5f;
            ComparedPixel pixel{
                column, row, {}, {}, effect_model::evaluate(effect.program, x, y, a, b, c), 0.f};
            std::copy_n(frame.pixel(column, row), 4, pixel.gpu);
            effect_model::to_rgba8(pixel.modelled.written, pixel.model);

            if (pixel.modelled.p == 0.0f) {
                comparison.undefined.push_back(pixel);
                continue;
            }
            ++comparison.compared;
            bool agrees = true;
            for (int channel = 0; channel < 4; ++channel)
                agrees = agrees && std::abs(pixel.gpu[channel] - pixel.model[channel]) <= tolerance;
            if (agrees) {
                ++comparison.agreeing;
                continue;
            }
            pixel.index_step_distance =
                distance_to_index_step(pixel.modelled.raw_value, effect.index_steps);
            comparison.disagreeing.push_back(pixel);
        }
    }
    return comparison;
}

std::ostream& operator<<(std::ostream& out, const ComparedPixel& pixel) {
    const auto rgba = [&out](const uint8_t* channels) {
        out << '(' << int(channels[0]) << ',' << int(channels[1]) << ',' << int(channels[2]) << ','
            << int(channels[3]) << ')';
    };
    out << "pixel (" << pixel.column << ", " << pixel.row << ") centre (" << pixel.column + 0.5
        << ", " << pixel.row + 0.5 << "): gpu ";
    rgba(pixel.gpu);
    out << " model ";
    rgba(pixel.model);
    out << "; model raw value " << pixel.modelled.raw_value << ", index " << pixel.modelled.index
        << " (" << pixel.index_step_distance << " from a step), folded "
        << pixel.modelled.folded_index << ", p " << pixel.modelled.p << ", q "
        << pixel.modelled.q << ", level " << pixel.modelled.dither_level;
    return out;
}

void describe_disagreements(std::ostream& out, const FrameComparison& comparison, int samples) {
    const auto& list = comparison.disagreeing;
    if (list.empty()) return;
    int lowest_row = list.front().row, highest_row = list.front().row;
    int lowest_column = list.front().column, highest_column = list.front().column;
    for (const auto& pixel : list) {
        lowest_row = std::min(lowest_row, pixel.row);
        highest_row = std::max(highest_row, pixel.row);
        lowest_column = std::min(lowest_column, pixel.column);
        highest_column = std::max(highest_column, pixel.column);
    }
    out << list.size() << " disagreeing pixels in columns " << lowest_column << ".."
        << highest_column << ", rows " << lowest_row << ".." << highest_row
        << " (rows bottom-up); for example:\n";
    const size_t shown = std::min(list.size(), static_cast<size_t>(samples));
    for (size_t k = 0; k < shown; ++k) out << "  " << list[k * list.size() / shown] << "\n";
}

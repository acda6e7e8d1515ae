#include "tests/support/model_comparison.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>

#include "effects/model/program_parameters.h"

namespace {

effect_model::Pixel modelled_pixel(const PictureView& picture, effect_model::Program program,
                                   float a, int column, int row) {
    return effect_model::evaluate(program, static_cast<float>(column) + 0.5f,
                                  static_cast<float>(row) + 0.5f, a,
                                  static_cast<float>(picture.width),
                                  static_cast<float>(picture.height));
}

int largest_difference(const uint8_t* shown, const uint8_t* model, int channels) {
    int largest = 0;
    for (int channel = 0; channel < channels; ++channel)
        largest = std::max(largest, std::abs(shown[channel] - model[channel]));
    return largest;
}

}  // namespace

float distance_to_index_step(float raw_value, effect_model::Program program) {
    if (std::isnan(raw_value)) return std::numeric_limits<float>::infinity();
    const effect_model::Quantisation quantisation =
        effect_model::colouring_parameters(program).quantisation;
    const bool floor_first = quantisation.order != effect_model::QuantisationOrder::divide_first;
    const double divisor = quantisation.divisor;
    const auto step = [&](double j) {
        const double exact = divisor * j;
        // Floor-first drops the fraction first: the index steps at the first
        // whole raw value not below divisor * j.
        return floor_first ? std::ceil(exact) : exact;
    };
    const double below = std::max(1.0, std::floor(double{raw_value} / divisor));
    double nearest = std::numeric_limits<double>::infinity();
    for (double j = below - 1; j <= below + 1; ++j)
        if (j >= 1) nearest = std::min(nearest, std::abs(raw_value - step(j)));
    return static_cast<float>(nearest);
}

float ModelComparison::largest_index_step_distance() const {
    float largest = 0.f;
    for (const auto& pixel : outside) largest = std::max(largest, pixel.index_step_distance);
    return largest;
}

int difference_from_model(const PictureView& picture, effect_model::Program program, float a,
                          int column, int row) {
    uint8_t model[4];
    effect_model::to_rgba8(modelled_pixel(picture, program, a, column, row).written, model);
    return largest_difference(picture.at(column, row), model, picture.channels);
}

bool matches_model(const PictureView& picture, effect_model::Program program, float a,
                   int column, int row, int tolerance) {
    return difference_from_model(picture, program, a, column, row) <= tolerance;
}

bool shows_model_pixel(const uint8_t* shown, effect_model::Program program, float a, int column,
                       int row, int width, int height) {
    uint8_t model[4];
    effect_model::to_rgba8(
        effect_model::evaluate(program, column + 0.5f, row + 0.5f, a, static_cast<float>(width),
                               static_cast<float>(height))
            .written,
        model);
    return std::equal(model, model + 3, shown);
}

ModelComparison compare_with_model(const PictureView& picture, effect_model::Program program,
                                   float a, int tolerance) {
    ModelComparison comparison;
    for (int row = 0; row < picture.height; ++row) {
        for (int column = 0; column < picture.width; ++column) {
            ComparedPixel pixel{
                column, row, {0, 0, 0, 255}, {}, modelled_pixel(picture, program, a, column, row),
                0.f};
            std::copy_n(picture.at(column, row), picture.channels, pixel.shown);
            effect_model::to_rgba8(pixel.modelled.written, pixel.model);

            if (pixel.modelled.p == 0.0f) {
                comparison.undefined.push_back(pixel);
                continue;
            }
            ++comparison.compared;
            const int difference = largest_difference(pixel.shown, pixel.model, picture.channels);
            comparison.exact += difference == 0;
            if (difference <= tolerance) {
                ++comparison.within;
                continue;
            }
            pixel.index_step_distance = distance_to_index_step(pixel.modelled.raw_value, program);
            comparison.outside.push_back(pixel);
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
        << ", " << pixel.row + 0.5 << "): shown ";
    rgba(pixel.shown);
    out << " model ";
    rgba(pixel.model);
    out << "; model raw value " << pixel.modelled.raw_value << ", index " << pixel.modelled.index
        << " (" << pixel.index_step_distance << " from a step), folded "
        << pixel.modelled.folded_index << ", p " << pixel.modelled.p << ", q "
        << pixel.modelled.q << ", level " << pixel.modelled.dither_level;
    return out;
}

void describe_outside(std::ostream& out, const ModelComparison& comparison, int samples) {
    const auto& list = comparison.outside;
    if (list.empty()) return;
    int lowest_row = list.front().row, highest_row = list.front().row;
    int lowest_column = list.front().column, highest_column = list.front().column;
    for (const auto& pixel : list) {
        lowest_row = std::min(lowest_row, pixel.row);
        highest_row = std::max(highest_row, pixel.row);
        lowest_column = std::min(lowest_column, pixel.column);
        highest_column = std::max(highest_column, pixel.column);
    }
    out << list.size() << " pixels outside the tolerance in columns " << lowest_column << ".."
        << highest_column << ", rows " << lowest_row << ".." << highest_row
        << " (rows bottom-up); for example:\n";
    const size_t shown = std::min(list.size(), static_cast<size_t>(samples));
    for (size_t k = 0; k < shown; ++k) out << "  " << list[k * list.size() / shown] << "\n";
}

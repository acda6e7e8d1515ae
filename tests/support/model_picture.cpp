#include "tests/support/model_picture.h"

#include <cmath>

ModelPicture model_picture(effect_model::Program program, float a, int width, int height) {
    ModelPicture picture{width, height, {}, {}};
    picture.rgb.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            // The picture runs top-down; window y runs up from the bottom row.
            const float x = static_cast<float>(column) + 0.5f;
            const float y = static_cast<float>(height - 1 - row) + 0.5f;
            const effect_model::Pixel modelled = effect_model::evaluate(
                program, x, y, a, static_cast<float>(width), static_cast<float>(height));
            uint8_t rgba[4];
            effect_model::to_rgba8(modelled.written, rgba);
            picture.rgb.insert(picture.rgb.end(), rgba, rgba + 3);
            picture.defined.push_back(modelled.p != 0.0f);
        }
    return picture;
}

double psnr(const RgbPicture& picture, const ModelPicture& model) {
    double squared = 0;
    size_t samples = 0;
    for (size_t pixel = 0; pixel < model.defined.size(); ++pixel) {
        if (!model.defined[pixel]) continue;
        for (size_t channel = 0; channel < 3; ++channel) {
            const double difference =
                picture.rgb[pixel * 3 + channel] - model.rgb[pixel * 3 + channel];
            squared += difference * difference;
            ++samples;
        }
    }
    if (squared == 0) return INFINITY;
    return 10 * std::log10(255.0 * 255.0 * static_cast<double>(samples) / squared);
}

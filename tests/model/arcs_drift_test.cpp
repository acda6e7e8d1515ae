// The arcs raw value drifts downwards as effect time grows, so the share of
// negative (dark) pixels keeps rising.
#include <gtest/gtest.h>

#include "effects/model/effect_model.h"

namespace effect_model {
namespace {

// Share of negative raw values over a regular grid of every 8th pixel.
double negative_share(float a) {
    constexpr int width = 1024, height = 768, step = 8;
    int negative = 0, total = 0;
    for (int row = step / 2; row < height; row += step) {
        for (int column = step / 2; column < width; column += step) {
            const Pixel pixel = evaluate(Program::arcs, column + 0.5f, row + 0.5f, a, float(width),
                                         float(height));
            negative += pixel.raw_value < 0.0f;
            ++total;
        }
    }
    return double(negative) / total;
}

TEST(ArcsDrift, NegativeShareGrowsWithTime) {
    const struct {
        float a;
        double low, high;  // about 70%, 88% and 98%, with broad bounds
    } cases[] = {{0.0f, 0.60, 0.80}, {10000.0f, 0.80, 0.95}, {20000.0f, 0.93, 1.0}};
    double previous = 0.0;
    for (const auto& c : cases) {
        const double share = negative_share(c.a);
        EXPECT_GE(share, c.low) << "a " << c.a;
        EXPECT_LE(share, c.high) << "a " << c.a;
        EXPECT_GT(share, previous) << "a " << c.a;
        previous = share;
    }
}

}  // namespace
}  // namespace effect_model

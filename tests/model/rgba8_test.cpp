// What an 8-bit colour buffer keeps of a written colour.
#include <cmath>

#include <gtest/gtest.h>

#include "effects/model/effect_model.h"

namespace effect_model {
namespace {

TEST(ToRgba8, ClampsAndRoundsEachComponent) {
    const struct {
        float value;
        uint8_t stored;
    } cases[] = {{1.2f, 255}, {1.0f, 255}, {-0.1f, 0}, {0.0f, 0},   {std::nanf(""), 0},
                 {0.5f, 128}, {0.2f, 51},  {0.9f, 230}, {0.001f, 0}, {0.003f, 1}};
    for (const auto& c : cases) {
        uint8_t rgba[4] = {7, 7, 7, 7};
        to_rgba8({c.value, c.value, c.value, c.value}, rgba);
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_EQ(rgba[channel], c.stored) << "value " << c.value << " channel " << channel;
    }
}

TEST(ToRgba8, KeepsChannelsApart) {
    uint8_t rgba[4] = {};
    to_rgba8({0.0f, 1.0f, 0.2f, 1.2f}, rgba);
    EXPECT_EQ(rgba[0], 0);
    EXPECT_EQ(rgba[1], 255);
    EXPECT_EQ(rgba[2], 51);
    EXPECT_EQ(rgba[3], 255);
}

}  // namespace
}  // namespace effect_model

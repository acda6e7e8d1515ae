// Whole-pixel evaluations at hand-worked pixels: raw values to two decimals,
// indices exactly, distances and colours to the decimals given.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "effects/model/effect_model.h"
#include "tests/support/worked_pixels.h"

namespace effect_model {
namespace {

// Half a unit of the last decimal given.
constexpr float two_decimals = 0.005f;
constexpr float three_decimals = 0.0005f;

struct Surface {
    float b, c;
};
constexpr Surface ripple_frame{400.0f, 320.0f};  // virtual units equal pixels
constexpr Surface arcs_frame{320.0f, 200.0f};

class WorkedPixels : public ::testing::TestWithParam<WorkedPixel> {};

void expect_near_if_given(float actual, float expected, float tolerance, const char* what) {
    if (!std::isnan(expected)) EXPECT_NEAR(actual, expected, tolerance) << what;
}

void expect_rgb(const Colour& actual, const WorkedRgb& expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, three_decimals) << what << " red";
    EXPECT_NEAR(actual.g, expected.g, three_decimals) << what << " green";
    EXPECT_NEAR(actual.b, expected.b, three_decimals) << what << " blue";
}

Colour clamped(const Colour& c) {
    auto unit = [](float v) { return std::min(std::max(v, 0.0f), 1.0f); };
    return {unit(c.r), unit(c.g), unit(c.b), unit(c.a)};
}

TEST_P(WorkedPixels, MatchesHandComputedPixel) {
    const WorkedPixel& e = GetParam();
    const Pixel pixel = evaluate(e.program, static_cast<float>(e.column) + 0.5f,
                                 static_cast<float>(e.row) + 0.5f, e.a,
                                 static_cast<float>(e.width), static_cast<float>(e.height));
    EXPECT_NEAR(pixel.raw_value, e.raw_value, two_decimals);
    EXPECT_EQ(pixel.index, e.index);
    expect_near_if_given(pixel.p, e.p, two_decimals, "p");
    expect_near_if_given(pixel.q, e.q, three_decimals, "q");
    expect_near_if_given(pixel.p / 188.0f, e.r, three_decimals, "r");
    EXPECT_EQ(pixel.dither_level, e.dither_level);
    if (e.palette) expect_rgb(pixel.palette, *e.palette, "palette");
    expect_rgb(e.clamped ? clamped(pixel.written) : pixel.written, e.written, "written");
    // Every palette branch has alpha 1, so the written alpha carries the level.
    EXPECT_NEAR(pixel.palette.a, 1.0f, 1e-6f);
    EXPECT_NEAR(pixel.written.a, e.dither_level, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(AllEffects, WorkedPixels, ::testing::ValuesIn(worked_pixels()),
                         [](const auto& info) { return std::string(info.param.name); });

// Pixels whose raw value is negative: clamped to index 0, the dark colour.
struct NegativeExample {
    std::string name;
    Program program;
    Surface surface;
    float x, y, a;
    float raw_value;
    float dark_green_limit;  // 0.10 for the green glow, 0 for black
};

void PrintTo(const NegativeExample& e, std::ostream* os) { *os << e.name; }

class NegativeRawValues : public ::testing::TestWithParam<NegativeExample> {};

TEST_P(NegativeRawValues, ShowTheDarkColour) {
    const NegativeExample& e = GetParam();
    const Pixel pixel = evaluate(e.program, e.x, e.y, e.a, e.surface.b, e.surface.c);
    EXPECT_NEAR(pixel.raw_value, e.raw_value, two_decimals);
    EXPECT_EQ(pixel.index, 0u);
    EXPECT_EQ(pixel.folded_index, 0.0f);
    EXPECT_EQ(pixel.palette.r, 0.0f);
    EXPECT_EQ(pixel.palette.b, 0.0f);
    EXPECT_NEAR(pixel.palette.g, std::min(pixel.q / 80.0f, e.dark_green_limit), 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    AllEffects, NegativeRawValues,
    ::testing::Values(
        // In exact arithmetic this raw value is -16.1249, within a ten-thousandth
        // of the border between -16.12 and -16.13; single-precision rounding of
        // the steps gives -16.1267. Hold it to the border, -16.125.
        NegativeExample{"ripple_later", Program::ripple, ripple_frame, 250.5f, 30.5f, 100, -16.125f, 0.10f},
        NegativeExample{"ripple2_later", Program::ripple2, ripple_frame, 250.5f, 30.5f, 100, -16.125f, 0.10f},
        NegativeExample{"ripple_right", Program::ripple, ripple_frame, 300.5f, 160.5f, 0, -168.44f, 0.10f},
        NegativeExample{"ripple2_right", Program::ripple2, ripple_frame, 300.5f, 160.5f, 0, -168.44f, 0.10f},
        NegativeExample{"swirl", Program::swirl, ripple_frame, 100.5f, 80.5f, 0, -138.43f, 0.0f},
        NegativeExample{"swirl2", Program::swirl2, ripple_frame, 100.5f, 80.5f, 0, -138.43f, 0.0f},
        NegativeExample{"arcs", Program::arcs, arcs_frame, 250.5f, 30.5f, 0, -135.14f, 0.10f}),
    [](const ::testing::TestParamInfo<NegativeExample>& info) { return info.param.name; });

// On an odd-by-odd surface one pixel centre sits on the centre point: its raw
// value is not a number and it must still land on index 0.
TEST(CentrePoint, NotANumberGivesIndexZero) {
    const Pixel pixel = evaluate(Program::ripple, 200.5f, 160.5f, 0.0f, 401.0f, 321.0f);
    EXPECT_TRUE(std::isnan(pixel.raw_value));
    EXPECT_EQ(pixel.index, 0u);
    EXPECT_EQ(pixel.folded_index, 0.0f);
}

}  // namespace
}  // namespace effect_model

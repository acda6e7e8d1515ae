// Whole-pixel evaluations at hand-checked pixels: raw values to two decimals,
// indices exactly, distances and colours to the decimals given.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "effects/model/effect_model.h"

namespace effect_model {
namespace {

constexpr float unknown = std::numeric_limits<float>::quiet_NaN();

struct Rgb {
    float r, g, b;
};

// Half a unit of the last decimal given.
constexpr float two_decimals = 0.005f;
constexpr float three_decimals = 0.0005f;

struct Surface {
    float b, c;
};
constexpr Surface ripple_frame{400.0f, 320.0f};  // virtual units equal pixels
constexpr Surface arcs_frame{320.0f, 200.0f};

struct WorkedExample {
    std::string name;
    Program program;
    Surface surface;
    float x, y, a;
    float raw_value;
    uint32_t index;
    float p, q, r;  // unknown where not given
    float dither_level;
    std::optional<Rgb> palette;
    Rgb written;
    bool shown;  // written colour given as the colour buffer shows it (clamped)
};

void PrintTo(const WorkedExample& e, std::ostream* os) { *os << e.name; }

class WorkedExamples : public ::testing::TestWithParam<WorkedExample> {};

void expect_near_if_given(float actual, float expected, float tolerance, const char* what) {
    if (!std::isnan(expected)) EXPECT_NEAR(actual, expected, tolerance) << what;
}

void expect_rgb(const Colour& actual, const Rgb& expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, three_decimals) << what << " red";
    EXPECT_NEAR(actual.g, expected.g, three_decimals) << what << " green";
    EXPECT_NEAR(actual.b, expected.b, three_decimals) << what << " blue";
}

Colour clamped(const Colour& c) {
    auto unit = [](float v) { return std::min(std::max(v, 0.0f), 1.0f); };
    return {unit(c.r), unit(c.g), unit(c.b), unit(c.a)};
}

TEST_P(WorkedExamples, MatchesHandComputedPixel) {
    const WorkedExample& e = GetParam();
    const Pixel pixel = evaluate(e.program, e.x, e.y, e.a, e.surface.b, e.surface.c);
    EXPECT_NEAR(pixel.raw_value, e.raw_value, two_decimals);
    EXPECT_EQ(pixel.index, e.index);
    expect_near_if_given(pixel.p, e.p, two_decimals, "p");
    expect_near_if_given(pixel.q, e.q, three_decimals, "q");
    expect_near_if_given(pixel.p / 188.0f, e.r, three_decimals, "r");
    EXPECT_EQ(pixel.dither_level, e.dither_level);
    if (e.palette) expect_rgb(pixel.palette, *e.palette, "palette");
    expect_rgb(e.shown ? clamped(pixel.written) : pixel.written, e.written, "written");
    // Every palette branch has alpha 1, so the written alpha carries the level.
    EXPECT_NEAR(pixel.palette.a, 1.0f, 1e-6f);
    EXPECT_NEAR(pixel.written.a, e.dither_level, 1e-6f);
}

const Rgb white09{0.9f, 0.9f, 0.9f};
const Rgb white{1.0f, 1.0f, 1.0f};

INSTANTIATE_TEST_SUITE_P(
    Ripple, WorkedExamples,
    ::testing::Values(
        WorkedExample{"near_centre", Program::ripple, ripple_frame, 200.5f, 200.5f, 0, 247.17f, 44,
                      40.50f, 4.950f, 0.215f, 0.9f, Rgb{0.642f, 0.339f, 0.419f}, {0.577f, 0.305f, 0.377f}, false},
        WorkedExample{"near_centre_2", Program::ripple2, ripple_frame, 200.5f, 200.5f, 0, 247.17f, 44,
                      40.50f, 4.950f, 0.215f, 0.9f, Rgb{0.642f, 0.339f, 0.419f}, {0.577f, 0.305f, 0.377f}, false},
        // Palette green is 0.55349 (0.664 shown after the 1.2 level), on the
        // border between 0.553 and 0.554: hold it to 0.5535.
        WorkedExample{"lower_right", Program::ripple, ripple_frame, 390.5f, 10.5f, 0, 260.49f, 47,
                      unknown, unknown, 1.288f, 1.2f, Rgb{0.332f, 0.5535f, 0.843f}, {0.399f, 0.664f, 1.0f}, true},
        WorkedExample{"lower_right_2", Program::ripple2, ripple_frame, 390.5f, 10.5f, 0, 260.49f, 47,
                      unknown, unknown, 1.288f, 1.2f, Rgb{0.332f, 0.5535f, 0.843f}, {0.399f, 0.664f, 1.0f}, true},
        // 93.66 lies in the half-unit window 93.5..94 where the orders differ.
        WorkedExample{"order_window", Program::ripple, ripple_frame, 178.5f, 0.5f, 0, 93.66f, 16,
                      unknown, unknown, 0.856f, 1.2f, std::nullopt, {0.228f, 0.236f, 0.309f}, false},
        WorkedExample{"order_window_2", Program::ripple2, ripple_frame, 178.5f, 0.5f, 0, 93.66f, 17,
                      unknown, unknown, 0.856f, 1.2f, std::nullopt, {0.240f, 0.251f, 0.326f}, false},
        WorkedExample{"white", Program::ripple, ripple_frame, 372.5f, 12.5f, 0, 662.96f, 120,
                      unknown, unknown, unknown, 0.9f, white, white09, false},
        WorkedExample{"dark_glow", Program::ripple, ripple_frame, 120.5f, 250.5f, 100, 15.57f, 2,
                      unknown, 2.080f, unknown, 0.9f, Rgb{0.0f, 0.026f, 0.0f}, {0.0f, 0.023f, 0.0f}, false}),
    [](const ::testing::TestParamInfo<WorkedExample>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Swirl, WorkedExamples,
    ::testing::Values(
        WorkedExample{"left", Program::swirl, ripple_frame, 50.5f, 150.5f, 0, 238.90f, 41,
                      149.80f, 1.005f, 0.797f, 0.9f, Rgb{0.443f, 0.543f, 0.592f}, {0.399f, 0.489f, 0.533f}, false},
        WorkedExample{"left_2", Program::swirl2, ripple_frame, 50.5f, 150.5f, 0, 238.90f, 41,
                      149.80f, 1.005f, 0.797f, 0.9f, Rgb{0.443f, 0.543f, 0.592f}, {0.399f, 0.489f, 0.533f}, false},
        WorkedExample{"lower_right", Program::swirl, ripple_frame, 390.5f, 10.5f, 0, 394.45f, 68,
                      unknown, unknown, 1.288f, 1.2f, Rgb{0.450f, 1.292f, 0.624f}, {0.540f, 1.0f, 0.748f}, true},
        WorkedExample{"white", Program::swirl2, ripple_frame, 330.5f, 10.5f, 0, 709.51f, 123,
                      unknown, unknown, unknown, 1.2f, white, white, true},
        WorkedExample{"later", Program::swirl, ripple_frame, 250.5f, 30.5f, 100, 268.38f, 46,
                      unknown, unknown, 0.739f, 1.2f, Rgb{0.516f, 0.578f, 0.509f}, {0.619f, 0.694f, 0.610f}, false},
        WorkedExample{"later_2", Program::swirl2, ripple_frame, 250.5f, 30.5f, 100, 268.38f, 46,
                      unknown, unknown, 0.739f, 1.2f, Rgb{0.516f, 0.578f, 0.509f}, {0.619f, 0.694f, 0.610f}, false}),
    [](const ::testing::TestParamInfo<WorkedExample>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Arcs, WorkedExamples,
    ::testing::Values(
        WorkedExample{"below_centre", Program::arcs, arcs_frame, 170.5f, 30.5f, 0, 188.65f, 37,
                      60.42f, 0.505f, 0.321f, 1.25f, Rgb{0.556f, 0.349f, 0.578f}, {0.695f, 0.436f, 0.723f}, false},
        WorkedExample{"upper_left", Program::arcs, arcs_frame, 90.5f, 190.5f, 0, 267.62f, 53,
                      unknown, unknown, 0.650f, 1.25f, Rgb{0.808f, 0.632f, 0.828f}, {1.0f, 0.791f, 1.0f}, true},
        // p = sqrt(59.5^2 + 9.5^2) = 60.254, so r = 0.32050, on the border
        // between 0.320 and 0.321: hold it to 0.3205.
        WorkedExample{"later", Program::arcs, arcs_frame, 100.5f, 80.5f, 1000, 71.45f, 14,
                      unknown, unknown, 0.3205f, 1.25f, Rgb{0.235f, 0.137f, 0.219f}, {0.294f, 0.171f, 0.273f}, false}),
    [](const ::testing::TestParamInfo<WorkedExample>& info) { return info.param.name; });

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

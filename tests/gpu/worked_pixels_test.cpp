// Single pixels whose colours were worked out by hand from the step lists,
// one step after another, without the model: the texts must show them. The
// agreement tests hold whole frames against the model; these keep a reading
// shared by the texts and the model from passing unnoticed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>

#include "effects/catalogue.h"
#include "tests/gpu/shared_context.h"
#include "tools/offscreen/effect_program.h"
#include "tools/offscreen/effect_renderer.h"

namespace {

struct WorkedPixel {
    const char* name;
    const EffectRecord* record;
    int width, height;
    float a;
    int column, row;     // bottom-up: the centre is (column + 0.5, row + 0.5)
    uint8_t rgba[4];     // the written colour clamped and stored in 8 bits
};

void PrintTo(const WorkedPixel& pixel, std::ostream* out) { *out << pixel.name; }

// The surfaces equal the virtual frames, so the virtual position is the
// window position. Alpha carries the dither level: 230 for 0.9, 255 above 1.
const WorkedPixel worked_pixels[] = {
    // Ripple ring, index 44, darker checker cell.
    {"ripple_ramp", &catalogue::ripple, 400, 320, 0.f, 200, 200, {147, 78, 96, 230}},
    {"ripple2_ramp", &catalogue::ripple2, 400, 320, 0.f, 200, 200, {147, 78, 96, 230}},
    // Ramp near the right edge, blue saturated on the brighter cell.
    {"ripple_right_edge", &catalogue::ripple, 400, 320, 0.f, 390, 10, {102, 169, 255, 255}},
    // Raw value 93.66 lies where the two orders part: index 16 against 17.
    {"ripple_floor_first", &catalogue::ripple, 400, 320, 0.f, 178, 0, {58, 60, 79, 255}},
    {"ripple2_divide_first", &catalogue::ripple2, 400, 320, 0.f, 178, 0, {61, 64, 83, 255}},
    // White under the darker cell.
    {"ripple_white", &catalogue::ripple, 400, 320, 0.f, 372, 12, {230, 230, 230, 230}},
    // Index 2 at a = 100: the dark colour's green glow q/80.
    {"ripple_dark_glow", &catalogue::ripple, 400, 320, 100.f, 120, 250, {0, 6, 0, 230}},
    // Swirl ramp, index 41 in both orders.
    {"swirl_ramp", &catalogue::swirl, 400, 320, 0.f, 50, 150, {102, 125, 136, 230}},
    {"swirl2_ramp", &catalogue::swirl2, 400, 320, 0.f, 50, 150, {102, 125, 136, 230}},
    {"swirl_right_edge", &catalogue::swirl, 400, 320, 0.f, 390, 10, {138, 255, 191, 255}},
    {"swirl2_white", &catalogue::swirl2, 400, 320, 0.f, 330, 10, {255, 255, 255, 255}},
    {"swirl_turned", &catalogue::swirl, 400, 320, 100.f, 250, 30, {158, 177, 156, 255}},
    // Arcs ramp, both on the brighter level 1.25 of its 2 by 2 checker.
    {"arcs_ramp", &catalogue::arcs, 320, 200, 0.f, 170, 30, {177, 111, 184, 255}},
    {"arcs_upper_left", &catalogue::arcs, 320, 200, 0.f, 90, 190, {255, 202, 255, 255}},
    {"arcs_drifted", &catalogue::arcs, 320, 200, 1000.f, 100, 80, {75, 44, 70, 255}},
};

class WorkedPixels : public testing::TestWithParam<WorkedPixel> {};

TEST_P(WorkedPixels, ShowTheirWorkedColour) {
    const WorkedPixel& expected = GetParam();
    const offscreen::EffectProgram program(shared_context(), expected.record->source_text);
    offscreen::EffectRenderer renderer(shared_context(), program, expected.width,
                                       expected.height);
    const offscreen::Frame frame = renderer.render(expected.a);
    const uint8_t* shown = frame.pixel(expected.column, expected.row);
    for (int channel = 0; channel < 4; ++channel) {
        // The worked colours carry three decimals, less than a level.
        EXPECT_LE(std::abs(shown[channel] - expected.rgba[channel]), 1)
            << "channel " << channel << ": shown " << int(shown[channel]) << ", worked "
            << int(expected.rgba[channel]);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, WorkedPixels, testing::ValuesIn(worked_pixels),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace

// The hand-worked pixels as the texts show them: the agreement tests hold
// whole frames against the model; these keep a reading shared by the texts
// and the model from passing unnoticed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "tests/gpu/shared_context.h"
#include "tests/support/worked_pixels.h"
#include "tools/program_index/program_index.h"
#include "tools/offscreen/effect_program.h"
#include "tools/offscreen/effect_renderer.h"

namespace {

class WorkedPixels : public testing::TestWithParam<WorkedPixel> {};

TEST_P(WorkedPixels, ShowTheirWorkedColour) {
    const WorkedPixel& worked = GetParam();
    const offscreen::EffectProgram program(
        shared_context(), program_modelled_by(worked.program).record->source_text);
    offscreen::EffectRenderer renderer(shared_context(), program, worked.width, worked.height);
    const offscreen::Frame frame = renderer.render(worked.a);
    const uint8_t* shown = frame.pixel(worked.column, worked.row);

    // The colour buffer clamps each channel to 0..1 and stores it in 8 bits;
    // alpha carries the dither level.
    const float written[4] = {worked.written.r, worked.written.g, worked.written.b,
                              worked.dither_level};
    for (int channel = 0; channel < 4; ++channel) {
        const float levels = std::min(written[channel], 1.0f) * 255.0f;
        // The worked colours carry three decimals, less than a level.
        EXPECT_LE(std::abs(shown[channel] - levels), 1.0f)
            << "channel " << channel << ": shown " << int(shown[channel]) << ", worked "
            << levels;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, WorkedPixels, testing::ValuesIn(worked_pixels()),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace

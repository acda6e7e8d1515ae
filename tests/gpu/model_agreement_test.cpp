// Whole frames drawn by the real driver against the CPU model of the texts.
// The driver and the model agree exactly, in all four channels, on nearly
// every pixel (99.99 % is typical here, and no frame measured below
// 99.97 %), so at least 99.9 % must: a constant of a text or of the model
// changed by 1 % moves more pixels than that by a level or more.
//
// The driver's sin, cos and division are not the model's to the last bit, so
// a pixel whose raw value lies within rounding distance of an index step may
// land on the neighbouring index, or a colour on the neighbouring level. While
// the effect time is small, that rounding distance is a tiny fraction of a
// raw unit, so there every pixel more than 2 levels off must also lie next to
// an index step: a fault in the colouring that touches only a few pixels,
// such as the dark colour's glow around the centre point, shows as such
// pixels away from the steps. With a large effect time the displaced position
// keeps fewer fractional bits, the driver's and the model's rounding part
// further, and only the exact share is held.
#include <gtest/gtest.h>

#include <iomanip>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/gpu/shared_context.h"
#include "tests/support/model_comparison.h"
#include "tools/program_index/program_index.h"
#include "tools/offscreen/effect_program.h"
#include "tools/offscreen/effect_renderer.h"

namespace {

constexpr double required_exact_share = 0.999;
constexpr int channel_tolerance = 2;  // levels of 255, beyond which a pixel must lie next to a step

struct AgreementCase {
    const ProgramEntry* effect;
    int width;
    int height;
    float a;
    float largest_index_step_distance;  // of a disagreeing pixel's raw value
};

// Names the case in gtest's messages instead of dumping its bytes.
void PrintTo(const AgreementCase& test_case, std::ostream* out) {
    *out << test_case.effect->name << " on " << test_case.width << " by " << test_case.height
         << " at a = " << test_case.a;
}

std::vector<AgreementCase> agreement_cases() {
    struct Size {
        int width, height;
    };
    // 401 by 321 puts a pixel centre on the centre point of the 400 by 320
    // frame; 321 by 210 does the same for the arcs centre point (160, 90).
    const Size sizes[] = {{1024, 768}, {400, 320}, {401, 321}};
    const Size arcs_centre_size = {321, 210};
    // From the first frame to about ten hours of running, where the single
    // precision of the displaced position has grown coarse. Up to a = 100 the
    // raw values of pixels more than 2 levels off seen lie within 0.015 of an
    // index step; 0.1 leaves room for a processor with other vector
    // instructions.
    const float any_distance = std::numeric_limits<float>::infinity();
    const struct {
        float a, largest_index_step_distance;
    } times[] = {{0.f, 0.1f}, {100.f, 0.1f}, {5000.f, any_distance}, {1048576.f, any_distance}};

    std::vector<AgreementCase> cases;
    for (const ProgramEntry& effect : all_programs()) {
        for (const Size size : sizes)
            for (const auto time : times)
                cases.push_back({&effect, size.width, size.height, time.a,
                                 time.largest_index_step_distance});
        if (effect.model == effect_model::Program::arcs)
            for (const auto time : times)
                cases.push_back({&effect, arcs_centre_size.width, arcs_centre_size.height, time.a,
                                 time.largest_index_step_distance});
    }
    return cases;
}

std::string case_name(const testing::TestParamInfo<AgreementCase>& info) {
    std::ostringstream name;
    name << info.param.effect->name << '_' << info.param.width << 'x' << info.param.height << "_a"
         << static_cast<long long>(info.param.a);
    return name.str();
}

// Each text is compiled once per process, however many frames it draws.
const offscreen::EffectProgram& program_for(const ProgramEntry& effect) {
    static std::map<const EffectRecord*, std::unique_ptr<offscreen::EffectProgram>> programs;
    auto& program = programs[effect.record];
    if (!program)
        program = std::make_unique<offscreen::EffectProgram>(shared_context(),
                                                             effect.record->source_text);
    return *program;
}

class GpuAgainstModel : public testing::TestWithParam<AgreementCase> {};

TEST_P(GpuAgainstModel, AgreesExactlyOnNearlyEveryPixel) {
    const AgreementCase& test_case = GetParam();
    offscreen::EffectRenderer renderer(shared_context(), program_for(*test_case.effect),
                                       test_case.width, test_case.height);
    const offscreen::Frame frame = renderer.render(test_case.a);
    const PictureView picture{frame.width, frame.height, 4, false, frame.rgba.data()};
    const ModelComparison comparison =
        compare_with_model(picture, test_case.effect->model, test_case.a, channel_tolerance);

    std::cout << std::fixed << std::setprecision(4) << "exactly equal: "
              << 100.0 * comparison.exact_share() << "% (" << comparison.exact << " of "
              << comparison.compared << " pixels); within " << channel_tolerance << "/255: "
              << 100.0 * comparison.share_within() << "%; largest distance from an index step of "
              << "a pixel beyond that: " << comparison.largest_index_step_distance() << "\n";
    for (const auto& pixel : comparison.undefined)
        std::cout << "not compared, on the centre point: " << pixel << "\n";
    RecordProperty("exact_share", std::to_string(comparison.exact_share()));

    std::ostringstream where;
    describe_outside(where, comparison, 12);
    EXPECT_GE(comparison.exact_share(), required_exact_share) << where.str();
    EXPECT_LE(comparison.largest_index_step_distance(), test_case.largest_index_step_distance)
        << where.str();
    if (!HasFailure()) std::cout << where.str();
}

INSTANTIATE_TEST_SUITE_P(Frames, GpuAgainstModel, testing::ValuesIn(agreement_cases()),
                         case_name);

}  // namespace

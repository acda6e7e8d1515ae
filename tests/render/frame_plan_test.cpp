// Which files a run writes and the effect time of each.
#include "tools/render/frame_plan.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

RenderOptions options_for(const char* program) {
    RenderOptions options;
    options.program = find_program(program);
    options.out = "out";
    return options;
}

TEST(FramePlan, SequenceNumbersFilesFromZeroWithFiveDigits) {
    EXPECT_EQ(sequence_file_name("swirl", 0), "swirl-00000.png");
    EXPECT_EQ(sequence_file_name("ripple2", 12345), "ripple2-12345.png");
    EXPECT_EQ(sequence_file_name("arcs", 99999), "arcs-99999.png");
}

TEST(FramePlan, SequenceFrameShowsStartPlusNumberOverRate) {
    RenderOptions options = options_for("swirl");
    options.frames = 3;
    options.fps = 10;
    options.seconds = 1;
    const std::vector<PlannedFrame> frames = plan_frames(options);
    ASSERT_EQ(frames.size(), 3u);
    // 1, 1.1 and 1.2 seconds at 30 effect-time units a second.
    const float expected[] = {30.f, 33.f, 36.f};
    for (size_t n = 0; n < 3; ++n) {
        EXPECT_EQ(frames[n].path, "out/" + sequence_file_name("swirl", static_cast<int>(n)));
        EXPECT_EQ(frames[n].effect_time, expected[n]) << "frame " << n;
    }
}

struct TimedFrame {
    const char* program;
    double seconds;
    float effect_time;
};

void PrintTo(const TimedFrame& frame, std::ostream* out) {
    *out << frame.program << " at " << frame.seconds << " s";
}

class SingleFrameTime : public testing::TestWithParam<TimedFrame> {};

TEST_P(SingleFrameTime, IsSecondsTimesSpeedFactorRoundedOnceToSingle) {
    RenderOptions options = options_for(GetParam().program);
    options.seconds = GetParam().seconds;
    const std::vector<PlannedFrame> frames = plan_frames(options);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].path, "out");
    EXPECT_EQ(frames[0].effect_time, GetParam().effect_time);
}

// 0.007 s gives 0.21 (swirl, 30 a second) and 0.175 (arcs, 25 a second) when
// formed in double precision; multiplying in single precision would give
// the next float up in both cases.
INSTANTIATE_TEST_SUITE_P(Table, SingleFrameTime,
                         testing::Values(TimedFrame{"swirl", 0.007, 0.21f},
                                         TimedFrame{"arcs", 0.007, 0.175f},
                                         TimedFrame{"ripple", 0, 0.f},
                                         TimedFrame{"arcs", 4, 100.f}));

TEST(FramePlan, EffectTimeIsUsedAsGiven) {
    RenderOptions options = options_for("arcs");
    options.effect_time = 100.f;
    options.seconds = 3;  // not used when an effect time is given
    const std::vector<PlannedFrame> frames = plan_frames(options);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].effect_time, 100.f);
}

}  // namespace

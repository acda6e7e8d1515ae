// The frame cap's arithmetic, in a simulated loop on a simulated clock: a
// frame starts at the first moment that its turn has come, the frame before
// is done drawing and, where the compositor paces frames, its next refresh
// has come (a frame callback).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "savers/frame_cap.h"

namespace {

struct Loop {
    double max_fps, ceiling_fps;
    double refresh_hz;    // 0: nothing but the cap paces the frames
    double draw_seconds;  // how long a frame takes to draw
};

// The start times of every frame in the first `seconds`.
std::vector<double> frame_starts(const Loop& loop, double seconds) {
    std::vector<double> starts;
    FrameCap cap = start_frame_cap(loop.max_fps, loop.ceiling_fps, 0.0);
    for (double time = 0.0; time < seconds;) {
        starts.push_back(time);
        const double drawn = time + loop.draw_seconds;
        const double earliest = std::max(next_frame_turn(cap, drawn), drawn);
        time = loop.refresh_hz > 0
                   ? std::ceil(earliest * loop.refresh_hz - 1e-9) / loop.refresh_hz
                   : earliest;
    }
    return starts;
}

// The most frames that start within any one second.
size_t most_in_a_second(const std::vector<double>& starts) {
    size_t most = 0;
    for (size_t first = 0; first < starts.size(); ++first) {
        const auto end = std::lower_bound(starts.begin() + first, starts.end(), starts[first] + 1.0);
        most = std::max(most, static_cast<size_t>(end - (starts.begin() + first)));
    }
    return most;
}

struct Case {
    const char* what;
    Loop loop;
    double rate;  // frames a second over a long run
};

class FrameCapRate : public ::testing::TestWithParam<Case> {};

TEST_P(FrameCapRate, DrawsAtTheCappedRateAndNeverAboveIt) {
    const Case& c = GetParam();
    const double seconds = 20.0;
    const std::vector<double> starts = frame_starts(c.loop, seconds);
    EXPECT_NEAR(static_cast<double>(starts.size()) / seconds, c.rate, 0.1) << c.what;
    // Never more in any second than the rate allows, one frame of phase
    // aside.
    EXPECT_LE(static_cast<double>(most_in_a_second(starts)), std::floor(c.rate) + 1) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Loops, FrameCapRate,
    ::testing::Values(
        // On a 60 Hz compositor: the cap's rate, also where a turn falls
        // between two refreshes (24 and 7.5 a second).
        Case{"15 on 60 Hz", {15, 0, 60, 0.005}, 15},
        Case{"30 on 60 Hz", {30, 0, 60, 0.005}, 30},
        Case{"24 on 60 Hz", {24, 0, 60, 0.005}, 24},
        Case{"7.5 on 60 Hz", {7.5, 0, 60, 0.005}, 7.5},
        // The compositor is the limit where the cap is above its rate, and
        // so is drawing that takes longer than the cap's interval.
        Case{"120 on 60 Hz", {120, 0, 60, 0.005}, 60},
        Case{"30 on 60 Hz, 40 ms a frame", {30, 0, 60, 0.040}, 20},
        Case{"no cap on 60 Hz", {0, 0, 60, 0.005}, 60},
        // Over X11 nothing paces the frames but the hack's ceiling of 60,
        // which a cap lowers and never lifts.
        Case{"the ceiling alone", {0, 60, 0, 0.001}, 60},
        Case{"240 under the ceiling", {240, 60, 0, 0.001}, 60},
        Case{"15 under the ceiling", {15, 60, 0, 0.001}, 15},
        Case{"29.97 under the ceiling", {29.97, 60, 0, 0.001}, 29.97}),
    // Each case named by what it is: letters and digits kept, the rest "_".
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(FrameCap, NoCapLetsEveryFrameStartAtOnce) {
    FrameCap cap = start_frame_cap(0, 0, 5.0);
    EXPECT_EQ(next_frame_turn(cap, 5.25), 5.25);
    EXPECT_EQ(next_frame_turn(cap, 5.5), 5.5);
}

TEST(FrameCap, FirstFrameAtOnceThenOneIntervalAfterTheTurnBefore) {
    FrameCap cap = start_frame_cap(10, 0, 100.0);
    EXPECT_EQ(cap.next_turn, 100.0);
    // A frame that woke 30 ms late: the next turn keeps the cap's phase.
    EXPECT_NEAR(next_frame_turn(cap, 100.03), 100.1, 1e-9);
    EXPECT_NEAR(next_frame_turn(cap, 100.13), 100.2, 1e-9);
}

TEST(FrameCap, AStallStartsTheCountAgainRatherThanHurrying) {
    FrameCap cap = start_frame_cap(10, 0, 0.0);
    next_frame_turn(cap, 0.01);
    // The frame at 0.1 came a whole second late: the next one may start at
    // once, but the one after waits a full interval, not less.
    EXPECT_NEAR(next_frame_turn(cap, 1.1), 1.1, 1e-9);
    EXPECT_NEAR(next_frame_turn(cap, 1.1), 1.2, 1e-9);
}

}  // namespace

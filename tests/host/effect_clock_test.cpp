// The effect clock against a scripted counter.
#include <gtest/gtest.h>

#include <cmath>

#include "host/host.h"
#include "tests/host/recording_platform.h"

namespace {

class EffectClockTest : public ::testing::Test {
protected:
    void SetUp() override { reset_recorder(); }

    // Starts a clock at the given effect time and counter rate.
    EffectClock started(float effect_time, LONGLONG frequency) {
        recorder().frequency = frequency;
        EffectClock clock = {0, 0, 0, effect_time};
        start(clock);
        return clock;
    }

    // Advances over `frames` frames of `ticks` counter ticks each.
    void run(EffectClock& clock, long frames, LONGLONG ticks, int16_t speed_factor) {
        for (long frame = 0; frame < frames; ++frame) {
            recorder().counter += ticks;
            advance(clock, speed_factor);
        }
    }
};

TEST_F(EffectClockTest, StartReadsCounterThenRate) {
    recorder().counter = 123456;
    const EffectClock clock = started(0.0f, 987);
    EXPECT_EQ(clock.previous_count, 123456);
    EXPECT_EQ(clock.frequency, 987);
    EXPECT_EQ(recorder().calls,
              (std::vector<std::string>{"QueryPerformanceCounter()", "QueryPerformanceFrequency()"}));
}

TEST_F(EffectClockTest, IncrementIsFormedAndAddedInDoublePrecision) {
    // 62,500,001 ns at speed 1 is 0.062500001: rounded to single precision
    // first it would be 0.0625, exactly half the spacing at 2^20, and the sum
    // would stay at 2^20. Added in double precision it rounds up.
    EffectClock clock = started(1048576.0f, 1000000000);
    run(clock, 1, 62500001, 1);
    EXPECT_EQ(clock.effect_time, 1048576.125f);
    EXPECT_EQ(clock.previous_count, clock.current_count);
}

TEST_F(EffectClockTest, SameWallClockTimeGivesSameEffectTimeAtAnyFrameRate) {
    const LONGLONG frequency = 1000000000;
    for (const long frames_per_second : {24L, 60L, 144L, 1000L}) {
        EffectClock clock = started(0.0f, frequency);
        const long frames = frames_per_second * 10;
        run(clock, frames, frequency / frames_per_second, 30);
        // Each sum rounds by at most half the spacing of single-precision
        // values near 300, which is 2^-15.
        EXPECT_NEAR(clock.effect_time, 300.0, frames * std::ldexp(1.0, -16))
            << frames_per_second << " frames per second";
    }
}

TEST_F(EffectClockTest, SinglePrecisionRoundingSetsTheLongRunRate) {
    // Speed 25 at 60 frames per second: each increment of 0.41666 is rounded
    // to the spacing of single-precision values at the current effect time.
    struct Case {
        float from;
        double rate;
    };
    for (const Case& c : {Case{1048576.0f, 0.90}, Case{2097152.0f, 1.20}}) {
        EffectClock clock = started(c.from, 60);
        run(clock, 6000, 1, 25);
        const double nominal = 6000 * 25.0 / 60.0;
        EXPECT_NEAR((clock.effect_time - c.from) / nominal, c.rate, 1e-9) << "from " << c.from;
    }
}

TEST_F(EffectClockTest, GrowthStopsWhereHalfTheSpacingIsReached) {
    // Increments of exactly 0.5 (speed 30 at 60 frames per second) tie at
    // 2^23, where the spacing is 1, and ties go to the even neighbour.
    EffectClock clock = started(8388600.0f, 60);
    run(clock, 100, 1, 30);
    EXPECT_EQ(clock.effect_time, 8388608.0f);
}

}  // namespace

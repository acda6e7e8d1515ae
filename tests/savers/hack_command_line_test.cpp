// The frame rate and battery choices of the hack's command line; the command
// lines it refuses are checked on the real hack, with their one line and
// exit code (tests/e2e/check_x11_hack.sh, start-up-failures).
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "savers/hack_command_line.h"

namespace {

HackOptions read(std::initializer_list<const char*> arguments) {
    std::vector<char*> argv = {const_cast<char*>("plasma-test")};
    for (const char* argument : arguments) argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);
    return read_hack_command_line(static_cast<int>(argv.size() - 1), argv.data(), "plasma-test",
                                  "test");
}

TEST(HackCommandLine, MaxFpsDefaultsToEachTargetsOwnPace) {
    EXPECT_EQ(read({"--background"}).max_fps, 30);
    EXPECT_EQ(read({"--overlay"}).max_fps, 0);
    EXPECT_EQ(read({"--window"}).max_fps, 0);
    EXPECT_EQ(read({"--root"}).max_fps, 0);
}

TEST(HackCommandLine, MaxFpsTakesWholeAndDecimalRatesUpTo240) {
    struct { const char* text; double value; } cases[] = {
        {"15", 15}, {"29.97", 29.97}, {".5", 0.5}, {"60.", 60}, {"240", 240}, {"0.001", 0.001}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(read({"--background", "--max-fps", c.text}).max_fps, c.value) << c.text;
        EXPECT_DOUBLE_EQ(read({"-max-fps", c.text, "--overlay"}).max_fps, c.value) << c.text;
        EXPECT_DOUBLE_EQ(read({"--window", "--max-fps", c.text}).max_fps, c.value) << c.text;
    }
}

TEST(HackCommandLine, OnlyTheBackgroundPausesOnBatteryUnlessToldToRun) {
    EXPECT_FALSE(read({"--background"}).run_on_battery);
    EXPECT_FALSE(read({"--background", "--on-battery", "pause"}).run_on_battery);
    EXPECT_TRUE(read({"--on-battery", "run", "--background"}).run_on_battery);
}

}  // namespace

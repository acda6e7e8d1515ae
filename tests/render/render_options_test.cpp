// Command lines as a user types them, read by the same parser the tool uses.
#include "tools/render/render_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/program_index/program_index.h"

namespace {

using Arguments = std::vector<std::string>;

std::ostream& print_arguments(std::ostream& out, const Arguments& arguments) {
    out << "plasma-render";
    for (const auto& argument : arguments) out << " '" << argument << "'";
    return out;
}

struct GoodLine {
    Arguments arguments;
    std::string program;
    std::string out;
    int width, height;
    std::optional<float> effect_time;
    double seconds;
    int frames;
    double fps;
};

void PrintTo(const GoodLine& line, std::ostream* out) { print_arguments(*out, line.arguments); }

class GoodCommandLine : public testing::TestWithParam<GoodLine> {};

TEST_P(GoodCommandLine, GivesTheseOptions) {
    const GoodLine& line = GetParam();
    const ParsedCommandLine parsed = parse_render_options(line.arguments);
    const auto* error = std::get_if<OptionError>(&parsed);
    ASSERT_EQ(error, nullptr) << error->message;
    const auto* options = std::get_if<RenderOptions>(&parsed);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->program->name, line.program);
    EXPECT_EQ(options->out, line.out);
    EXPECT_EQ(options->width, line.width);
    EXPECT_EQ(options->height, line.height);
    EXPECT_EQ(options->effect_time, line.effect_time);
    EXPECT_EQ(options->seconds, line.seconds);
    EXPECT_EQ(options->frames, line.frames);
    EXPECT_EQ(options->fps, line.fps);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GoodCommandLine,
    testing::Values(
        // Defaults: 1024x768, effect time 0 by way of 0 seconds, 30 fps.
        GoodLine{{"swirl", "--out", "a.png"}, "swirl", "a.png", 1024, 768, std::nullopt, 0, 0, 30},
        GoodLine{{"--out=a.png", "--size", "64x48", "arcs", "--effect-time", "100"},
                 "arcs",
                 "a.png",
                 64,
                 48,
                 100.f,
                 0,
                 0,
                 30},
        GoodLine{{"ripple", "--out", "a.png", "--seconds", "2.5"},
                 "ripple",
                 "a.png",
                 1024,
                 768,
                 std::nullopt,
                 2.5,
                 0,
                 30},
        GoodLine{{"ripple2", "--out", "d", "--frames", "3", "--fps", "10", "--seconds", "1"},
                 "ripple2",
                 "d",
                 1024,
                 768,
                 std::nullopt,
                 1,
                 3,
                 10},
        GoodLine{{"swirl2", "--out", "a.png", "--size=1x16384", "--effect-time=0"},
                 "swirl2",
                 "a.png",
                 1,
                 16384,
                 0.f,
                 0,
                 0,
                 30},
        // Numbers are decimal: a leading 0 does not make them octal.
        GoodLine{{"swirl", "--out", "d", "--frames", "010", "--fps", "030", "--size", "064x048"},
                 "swirl",
                 "d",
                 64,
                 48,
                 std::nullopt,
                 0,
                 10,
                 30},
        GoodLine{{"arcs", "--out", "d", "--frames", "100000", "--fps", "0.5"},
                 "arcs",
                 "d",
                 1024,
                 768,
                 std::nullopt,
                 0,
                 100000,
                 0.5},
        // After "--" a name that looks like an option is still a name.
        GoodLine{{"--out", "-picture.png", "--", "ripple"},
                 "ripple",
                 "-picture.png",
                 1024,
                 768,
                 std::nullopt,
                 0,
                 0,
                 30}));

struct BadLine {
    Arguments arguments;
    std::string message;
};

void PrintTo(const BadLine& line, std::ostream* out) { print_arguments(*out, line.arguments); }

class BadCommandLine : public testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLine, IsRefusedWithThisMessage) {
    const ParsedCommandLine parsed = parse_render_options(GetParam().arguments);
    const auto* error = std::get_if<OptionError>(&parsed);
    ASSERT_NE(error, nullptr) << "accepted";
    EXPECT_EQ(error->message, GetParam().message);
}

const std::string size_refusal = "' is not WxH with whole numbers from 1 to 16384, e.g. 640x480";

BadLine bad_size(const std::string& size) {
    return {{"ripple", "--out", "a.png", "--size", size}, "--size '" + size + size_refusal};
}

BadLine bad_single(Arguments extra, std::string message) {
    Arguments arguments{"ripple", "--out", "a.png"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return {arguments, std::move(message)};
}

BadLine bad_sequence(Arguments extra, std::string message) {
    Arguments arguments{"ripple", "--out", "frames", "--frames", "3"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return {arguments, std::move(message)};
}

INSTANTIATE_TEST_SUITE_P(
    Program, BadCommandLine,
    testing::Values(
        BadLine{{"--out", "a.png"},
                "no program named (one of " + program_names() + ")"},
        BadLine{{"plasma", "--out", "a.png"},
                "unknown program 'plasma' (valid programs: " + program_names() + ")"},
        BadLine{{"Ripple", "--out", "a.png"},
                "unknown program 'Ripple' (valid programs: " + program_names() + ")"},
        BadLine{{"--out", "a.png", "--", "--help"},
                "unknown program '--help' (valid programs: " + program_names() + ")"},
        BadLine{{"ripple", "swirl", "--out", "a.png"},
                "one program at a time: 'ripple' and 'swirl' given"}));

INSTANTIATE_TEST_SUITE_P(
    Options, BadCommandLine,
    testing::Values(BadLine{{"ripple"}, "--out is required: a PNG file, or a folder with --frames"},
                    BadLine{{"ripple", "--out="}, "--out needs a value"},
                    // Not the following option as the value of an empty one.
                    BadLine{{"ripple", "--out=", "--size=64x48"}, "--out needs a value"},
                    bad_single({"--seconds=", "--size=64x48"}, "--seconds needs a value"),
                    bad_single({"--colour", "red"}, "unknown option '--colour' (see --help)"),
                    bad_single({"-s", "64x48"}, "unknown option '-s' (see --help)"),
                    bad_single({"--size", "64x48", "--size=32x24"},
                               "--size is given more than once")));

INSTANTIATE_TEST_SUITE_P(Size, BadCommandLine,
                         testing::Values(bad_size("0x10"), bad_size("64x0"), bad_size("64"),
                                         bad_size("64x48x2"), bad_size("x48"), bad_size("-64x48"),
                                         bad_size("64X48"), bad_size("64 x48"),
                                         bad_size("16385x10"), bad_size("99999999999x1"),
                                         bad_size(""), bad_size("0x40x30"), bad_size("+64x48"),
                                         bad_size("64x0x30")));

INSTANTIATE_TEST_SUITE_P(
    Time, BadCommandLine,
    testing::Values(
        bad_single({"--effect-time", "-1"}, "--effect-time '-1' is negative; times start at 0"),
        bad_single({"--seconds", "-0.5"}, "--seconds '-0.5' is negative; times start at 0"),
        bad_single({"--seconds", "nan"}, "--seconds 'nan' is not a finite number"),
        bad_single({"--seconds", "inf"}, "--seconds 'inf' is not a finite number"),
        bad_single({"--effect-time", "-inf"}, "--effect-time '-inf' is not a finite number"),
        bad_single({"--seconds", "1e999"}, "--seconds '1e999' is out of range"),
        bad_single({"--seconds", "1s"}, "--seconds '1s' is not a number"),
        bad_single({"--seconds", "+1"}, "--seconds '+1' is not a number"),
        bad_single({"--seconds", "0x10"}, "--seconds '0x10' is not a number"),
        bad_single({"--effect-time", " 1"}, "--effect-time ' 1' is not a number"),
        bad_single({"--seconds", ""}, "--seconds '' is not a number"),
        bad_single({"--effect-time", "1e39"}, "--effect-time '1e39' is beyond single precision"),
        // 2e37 seconds at 30 effect-time units a second passes the largest float.
        bad_single({"--seconds", "2e37"},
                   "--seconds '2e37' gives an effect time beyond single precision"),
        bad_single({"--effect-time", "1", "--seconds", "1"},
                   "--effect-time and --seconds cannot be used together; --seconds is turned "
                   "into effect time with the program's speed factor")));

INSTANTIATE_TEST_SUITE_P(
    Sequence, BadCommandLine,
    testing::Values(
        bad_sequence({"--effect-time", "1"},
                     "--effect-time is for a single frame; a sequence starts at --seconds"),
        bad_single({"--fps", "30"}, "--fps is only for a sequence (--frames N)"),
        bad_single({"--frames", "0"}, "--frames '0' is not a whole number from 1 to 100000"),
        bad_single({"--frames", "-2"}, "--frames '-2' is not a whole number from 1 to 100000"),
        bad_single({"--frames", "2.5"}, "--frames '2.5' is not a whole number from 1 to 100000"),
        bad_single({"--frames", "0x10"}, "--frames '0x10' is not a whole number from 1 to 100000"),
        bad_single({"--frames", "+3"}, "--frames '+3' is not a whole number from 1 to 100000"),
        bad_single({"--frames", "0b11"}, "--frames '0b11' is not a whole number from 1 to 100000"),
        bad_single({"--frames", "100001"},
                   "--frames '100001' is not a whole number from 1 to 100000"),
        bad_sequence({"--fps", "0"}, "--fps '0' is not a finite number above 0"),
        bad_sequence({"--fps", "-30"}, "--fps '-30' is not a finite number above 0"),
        bad_sequence({"--fps", "nan"}, "--fps 'nan' is not a finite number above 0"),
        bad_sequence({"--fps", "inf"}, "--fps 'inf' is not a finite number above 0"),
        bad_sequence({"--fps", "30fps"}, "--fps '30fps' is not a finite number above 0"),
        bad_sequence({"--fps", "0x1e"}, "--fps '0x1e' is not a finite number above 0"),
        // Each frame alone is fine; the last, 2e37 seconds in, is not.
        bad_sequence({"--seconds", "1e37", "--fps", "1e-37"},
                     "the sequence's last frame gives an effect time beyond single precision")));

// A missing value is found by CLI11, in its words; only the option's name
// is ours to check.
TEST(MissingValue, IsRefusedNamingTheOption) {
    const ParsedCommandLine parsed = parse_render_options({"ripple", "--out"});
    const auto* error = std::get_if<OptionError>(&parsed);
    ASSERT_NE(error, nullptr) << "accepted";
    EXPECT_EQ(error->message.rfind("--out", 0), 0u) << error->message;
}

class HelpLine : public testing::TestWithParam<Arguments> {};

TEST_P(HelpLine, AsksForHelp) {
    EXPECT_TRUE(std::holds_alternative<HelpRequest>(parse_render_options(GetParam())));
}

// Help wins even over mistakes elsewhere on the line.
INSTANTIATE_TEST_SUITE_P(Table, HelpLine,
                         testing::Values(Arguments{"--help"}, Arguments{"ripple", "-h"},
                                         Arguments{"--bogus", "--size", "0x0", "--help"}));

}  // namespace

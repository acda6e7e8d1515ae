// Command lines as a user types them, read by the same parser the tool uses.
#include "tools/render/render_options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/program_index/program_index.h"
#include "tools/render/clip_formats.h"
#include "tools/render/effect_time.h"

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
        // A still at any time: single precision only tells frames apart.
        GoodLine{{"ripple", "--out", "a.png", "--seconds", "1e7"},
                 "ripple",
                 "a.png",
                 1024,
                 768,
                 std::nullopt,
                 1e7,
                 0,
                 30},
        GoodLine{{"ripple", "--out", "d", "--frames", "1", "--seconds", "1e7"},
                 "ripple",
                 "d",
                 1024,
                 768,
                 std::nullopt,
                 1e7,
                 1,
                 30},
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
        BadLine{{"--out", "a.png", "--", "--version"},
                "unknown program '--version' (valid programs: " + program_names() + ")"},
        BadLine{{"ripple", "swirl", "--out", "a.png"},
                "one program at a time: 'ripple' and 'swirl' given"}));

INSTANTIATE_TEST_SUITE_P(
    Options, BadCommandLine,
    testing::Values(BadLine{{"ripple"}, "--out is required: a PNG file, or a folder with --frames"},
                    BadLine{{"ripple", "--out="}, "--out needs a file or folder name"},
                    // Not the following option as the value of an empty one.
                    BadLine{{"ripple", "--out=", "--size=64x48"},
                            "--out needs a file or folder name"},
                    bad_single({"--seconds=", "--size=64x48"},
                               "--seconds needs a number of seconds"),
                    // Nor the next option as the value of one without its own.
                    BadLine{{"ripple", "--size", "8x8", "--frames", "3", "--out", "--fps"},
                            "--out needs a file or folder name"},
                    BadLine{{"ripple", "--out", "--frames", "3", "--size", "8x8"},
                            "--out needs a file or folder name"},
                    BadLine{{"ripple", "--out", "--", "--frames", "3"},
                            "--out needs a file or folder name"},
                    BadLine{{"ripple", "--out"}, "--out needs a file or folder name"},
                    bad_sequence({"--fps", "--size", "8x8"},
                                 "--fps needs a number of frames a second"),
                    bad_single({"--size"}, "--size needs a size, WxH"),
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
        // 1e6 s is effect time 3e7 for ripple, where floats lie 2 apart and
        // a frame moves by 1; they do from 2^24 on, 559241 s.
        bad_sequence({"--seconds", "1e6"},
                     "frames 0 and 1 would show the same effect time: at 30 frames a second, "
                     "single precision stops telling frames apart from about 559241 seconds on"),
        // A step of 0.006: floats lie 2^-7 apart from 2^16 on, 2184.53 s.
        bad_sequence({"--seconds", "5000", "--fps", "5000"},
                     "frames 0 and 1 would show the same effect time: at 5000 frames a second, "
                     "single precision stops telling frames apart from about 2184.53 seconds on"),
        // Each frame alone is fine; the last, 2e37 seconds in, is not.
        bad_sequence({"--seconds", "1e37", "--fps", "1e-37"},
                     "the sequence's last frame gives an effect time beyond single precision")));

const std::string clip_list = "(.mp4, .webm, .webp or .gif)";

BadLine bad_out(Arguments extra, std::string message) {
    Arguments arguments{"ripple", "--out"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return {arguments, std::move(message)};
}

// --out names what is written by its end alone: a picture is .png; with
// --frames, a clip by its extension or a folder by a final / or no
// extension at all.
INSTANTIATE_TEST_SUITE_P(
    Out, BadCommandLine,
    testing::Values(
        bad_out({"shot.jpg"}, "--out 'shot.jpg' is not a .png picture; with --frames N it can be "
                              "a folder or a clip " + clip_list),
        bad_out({"picture"}, "--out 'picture' is not a .png picture; with --frames N it can be "
                             "a folder or a clip " + clip_list),
        bad_out({"frames/"}, "--out 'frames/' is a folder; give the length of its sequence with "
                             "--frames N"),
        bad_out({"clip.avi", "--frames", "2"},
                "--out 'clip.avi' is neither a folder nor a clip " + clip_list +
                    "; end a folder's name with /, as in 'clip.avi/'"),
        bad_out({"run.1.5", "--frames", "2"},
                "--out 'run.1.5' is neither a folder nor a clip " + clip_list +
                    "; end a folder's name with /, as in 'run.1.5/'"),
        bad_out({"a.png", "--frames", "2"},
                "--out 'a.png' is neither a folder nor a clip " + clip_list +
                    "; end a folder's name with /, as in 'a.png/'")));

struct NamedOut {
    Arguments arguments;
    OutputFormat format;
    const char* clip;  // the extension of the clip's row, or null
};

void PrintTo(const NamedOut& line, std::ostream* out) { print_arguments(*out, line.arguments); }

class OutName : public testing::TestWithParam<NamedOut> {};

TEST_P(OutName, NamesThisOutput) {
    const ParsedCommandLine parsed = parse_render_options(GetParam().arguments);
    const auto* options = std::get_if<RenderOptions>(&parsed);
    ASSERT_NE(options, nullptr) << std::get<OptionError>(parsed).message;
    EXPECT_EQ(options->format, GetParam().format);
    if (GetParam().clip) {
        ASSERT_NE(options->clip, nullptr);
        EXPECT_STREQ(options->clip->extension, GetParam().clip);
    } else {
        EXPECT_EQ(options->clip, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, OutName,
    testing::Values(
        NamedOut{{"ripple", "--out", "Shot.PNG"}, OutputFormat::png_picture, nullptr},
        // A single dash starts a name, not an option.
        NamedOut{{"ripple", "--out", "-picture.png"}, OutputFormat::png_picture, nullptr},
        NamedOut{{"ripple", "--out", "x.MP4", "--frames", "2"}, OutputFormat::clip, ".mp4"},
        NamedOut{{"ripple", "--out", "x.Gif", "--frames", "2"}, OutputFormat::clip, ".gif"},
        NamedOut{{"ripple", "--out", "frames", "--frames", "2"}, OutputFormat::png_sequence,
                 nullptr},
        NamedOut{{"ripple", "--out", "run.1.5/", "--frames", "2"}, OutputFormat::png_sequence,
                 nullptr},
        NamedOut{{"ripple", "--out", "x.mp4/", "--frames", "2"}, OutputFormat::png_sequence,
                 nullptr}));

struct StepAndRate {
    const char* program;
    double fps;
};

void PrintTo(const StepAndRate& rate, std::ostream* out) {
    *out << rate.program << " at " << rate.fps << " fps";
}

class FramesStopMoving : public testing::TestWithParam<StepAndRate> {};

// Below the time the refusal names every frame moves on; from it on, some
// do not. Sequences of 2000 frames starting at parts of that time.
TEST_P(FramesStopMoving, FromTheTimeTheRefusalNames) {
    const ProgramEntry* program = find_program(GetParam().program);
    const double fps = GetParam().fps;
    const double from = seconds_frames_stop_moving(fps, program->record->speed_factor);
    const auto refused = [&](double start) {
        char seconds[64], rate[64];
        std::snprintf(seconds, sizeof seconds, "%.17g", start);
        std::snprintf(rate, sizeof rate, "%.17g", fps);
        return std::holds_alternative<OptionError>(parse_render_options(
            {program->name, "--out", "d", "--frames", "2000", "--seconds", seconds, "--fps", rate}));
    };
    for (const double part : {0.5, 0.75, 0.99 - 2000 / fps / from})
        EXPECT_FALSE(refused(from * part)) << "from " << part << " of " << from << " s";
    for (const double part : {1.0, 1.5, 4.0})
        EXPECT_TRUE(refused(from * part)) << "from " << part << " of " << from << " s";
}

INSTANTIATE_TEST_SUITE_P(Table, FramesStopMoving,
                         testing::Values(StepAndRate{"ripple", 30}, StepAndRate{"arcs", 30},
                                         StepAndRate{"swirl", 1000}, StepAndRate{"arcs", 0.5},
                                         StepAndRate{"ripple2", 240}));

// A line that asks for help or for the version, and which of the two it
// asks for.
struct AnswerLine {
    Arguments arguments;
    bool version;
};

class HelpOrVersionLine : public testing::TestWithParam<AnswerLine> {};

TEST_P(HelpOrVersionLine, AsksForIt) {
    const ParsedCommandLine parsed = parse_render_options(GetParam().arguments);
    if (GetParam().version) EXPECT_TRUE(std::holds_alternative<VersionRequest>(parsed));
    else EXPECT_TRUE(std::holds_alternative<HelpRequest>(parsed));
}

// Help and the version win even over mistakes elsewhere on the line; the
// first of the two given is answered.
INSTANTIATE_TEST_SUITE_P(
    Table, HelpOrVersionLine,
    testing::Values(AnswerLine{{"--help"}, false}, AnswerLine{{"ripple", "-h"}, false},
                    AnswerLine{{"--bogus", "--size", "0x0", "--help"}, false},
                    AnswerLine{{"--version"}, true},
                    AnswerLine{{"--bogus", "--frames", "0", "--version"}, true},
                    AnswerLine{{"--version", "--help"}, true},
                    AnswerLine{{"-h", "--version"}, false}));

}  // namespace

// The real plasma-render binary, run as a user runs it: refusals, the
// pictures it writes against the CPU model, sequences against single frames
// and wall-clock seconds against effect time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/render/run_command.h"
#include "tests/render/scratch_folder.h"
#include "tests/support/model_comparison.h"
#include "tests/support/png_reading.h"
#include "tools/program_index/program_index.h"

namespace {

using Arguments = std::vector<std::string>;

// Every test runs the one binary whose path the PLASMA_RENDER_BINARY macro gives when this file is
// compiled.
const std::string plasma_render = PLASMA_RENDER_BINARY;

// Replaces each occurrence of the five-character marker "{dir}" with the scratch folder's path, so
// "{dir}/a.png" becomes the folder's path followed by "/a.png"; the 5 in the replace call is the
// marker's length.
std::string with_folder(std::string text, const ScratchFolder& folder) {
    for (size_t at; (at = text.find("{dir}")) != std::string::npos;)
        text.replace(at, 5, folder.path());
    return text;
}

// The arguments are taken by value, so the table's parameter keeps its markers and each test
// substitutes its own folder.
Arguments with_folder(Arguments arguments, const ScratchFolder& folder) {
    for (auto& argument : arguments) argument = with_folder(argument, folder);
    return arguments;
}

// Runs the binary and reads the picture it was asked to write.
RgbPicture rendered(const Arguments& arguments, const std::string& picture) {
    // A nonzero exit becomes a std::runtime_error that carries the binary's standard error, so a
    // failed run reports its own reason instead of surfacing later as a picture that cannot be
    // read.
    const CommandResult result = run_command(plasma_render, arguments);
    if (result.exit_code != 0)
        throw std::runtime_error("plasma-render exited with " + std::to_string(result.exit_code) +
                                 ": " + result.standard_error);
    return read_png(picture);
}

// Three checks on standard error: it starts with "plasma-render: " (rfind at position 0 matches
// only a prefix), its first newline is its last character, so it is exactly one line, and the
// fragment appears somewhere in it.
void expect_one_error_line(const std::string& text, const std::string& fragment) {
    EXPECT_EQ(text.rfind("plasma-render: ", 0), 0u) << text;
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "not one line: " << text;
    EXPECT_NE(text.find(fragment), std::string::npos) << text;
}

// Asking for help is a successful run: exit 0, the usage line at the very start of standard
// output, and nothing at all on standard error.
TEST(PlasmaRender, HelpGoesToStandardOutput) {
    const CommandResult result = run_command(plasma_render, {"--help"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.standard_output.rfind("usage: plasma-render PROGRAM --out FILE.png", 0), 0u)
        << result.standard_output;
    EXPECT_EQ(result.standard_error, "");
}

// One refused command line; the label also becomes the test's name through the generator at the
// end of the table, so labels must be unique and made only of letters, digits and underscores.
struct BadRun {
    const char* label;
    Arguments arguments;  // "{dir}" stands for the scratch folder
    std::string message;  // part of the one error line
};

void PrintTo(const BadRun& run, std::ostream* out) { *out << run.label; }

class BadInput : public testing::TestWithParam<BadRun> {};

// The regular file lets cases write under or into a file, and the two folders let cases name a
// folder as a picture or a clip; the listing taken before the run is compared with the one after,
// so any file or folder the binary makes fails the test.
TEST_P(BadInput, ExitsWithTwoAndOneLineAndWritesNothing) {
    ScratchFolder folder;
    std::ofstream(folder / "file") << "a regular file";
    // Folders with the names of a clip and of a picture.
    std::filesystem::create_directory(folder / "clip.mp4");
    std::filesystem::create_directory(folder / "picture.png");
    const std::vector<std::string> before = folder.contents();
    const CommandResult result =
        run_command(plasma_render, with_folder(GetParam().arguments, folder));
    EXPECT_EQ(result.exit_code, 2);
    // The expected fragment holds "{dir}" markers too, because the binary's message names the real
    // paths it was given.
    expect_one_error_line(result.standard_error, with_folder(GetParam().message, folder));
    EXPECT_EQ(result.standard_output, "");
    EXPECT_EQ(folder.contents(), before);
}

// Exit 2 marks input the binary refuses, as opposed to exit 1 for a run that fails. Messages are
// fragments found anywhere in the line, so only the quoted part is fixed. The two
// out_taking_the_next_option cases check that a value beginning with "--" is not taken as the
// --out name, wherever --out stands among the options.
INSTANTIATE_TEST_SUITE_P(
    Table, BadInput,
    testing::Values(
        BadRun{"unknown_program",
               {"plasma", "--out", "{dir}/a.png"},
               "unknown program 'plasma' (valid programs: " + program_names() + ")"},
        BadRun{"zero_width", {"ripple", "--out", "{dir}/a.png", "--size", "0x10"}, "--size '0x10'"},
        BadRun{"negative_effect_time",
               {"ripple", "--out", "{dir}/a.png", "--effect-time", "-1"},
               "--effect-time '-1' is negative"},
        BadRun{"seconds_nan",
               {"ripple", "--out", "{dir}/a.png", "--seconds", "nan"},
               "--seconds 'nan' is not a finite number"},
        BadRun{"seconds_inf",
               {"ripple", "--out", "{dir}/a.png", "--seconds", "inf"},
               "--seconds 'inf' is not a finite number"},
        BadRun{"no_frames", {"ripple", "--out", "{dir}/seq", "--frames", "0"}, "--frames '0'"},
        BadRun{"zero_fps",
               {"ripple", "--out", "{dir}/seq", "--frames", "2", "--fps", "0"},
               "--fps '0'"},
        BadRun{"unknown_option",
               {"ripple", "--out", "{dir}/a.png", "--colour", "red"},
               "unknown option '--colour'"},
        BadRun{"missing_out", {"ripple", "--size", "64x48"}, "--out is required"},
        BadRun{"picture_under_a_file",
               {"ripple", "--out", "{dir}/file/a.png"},
               "cannot write to folder '{dir}/file': Not a directory"},
        BadRun{"sequence_under_a_file",
               {"ripple", "--out", "{dir}/file/seq", "--frames", "2"},
               "cannot make folder '{dir}/file/seq'"},
        BadRun{"sequence_into_a_file",
               {"ripple", "--out", "{dir}/file", "--frames", "2"},
               "'{dir}/file' is a file; a sequence needs a folder"},
        BadRun{"picture_onto_a_folder",
               {"ripple", "--out", "{dir}/picture.png"},
               "--out '{dir}/picture.png' is a folder; name a picture, or write a sequence into "
               "it with --out '{dir}/picture.png/' --frames N"},
        BadRun{"clip_onto_a_folder",
               {"ripple", "--out", "{dir}/clip.mp4", "--frames", "2"},
               "--out '{dir}/clip.mp4' is a folder; a clip needs a name of its own"},
        BadRun{"picture_of_another_format", {"ripple", "--out", "{dir}/shot.jpg"},
               "--out '{dir}/shot.jpg' is not a .png picture"},
        BadRun{"picture_without_extension", {"ripple", "--out", "{dir}"},
               "--out '{dir}' is not a .png picture"},
        BadRun{"clip_of_another_format",
               {"ripple", "--out", "{dir}/clip.avi", "--frames", "2"},
               "--out '{dir}/clip.avi' is neither a folder nor a clip (.mp4, .webm, .webp or "
               ".gif); end a folder's name with /"},
        BadRun{"sequence_named_as_a_file",
               {"ripple", "--out", "{dir}/run.1.5", "--frames", "2"},
               "end a folder's name with /, as in '{dir}/run.1.5/'"},
        BadRun{"out_taking_the_next_option",
               {"ripple", "--size", "8x8", "--frames", "3", "--out", "--fps"},
               "--out needs a file or folder name"},
        BadRun{"out_taking_the_next_option_before_others",
               {"ripple", "--out", "--frames", "3", "--size", "8x8"},
               "--out needs a file or folder name"},
        BadRun{"clip_of_no_frames",
               {"ripple", "--out", "{dir}/a.mp4", "--frames", "0"},
               "--frames '0'"},
        BadRun{"clip_in_a_missing_folder",
               {"ripple", "--out", "{dir}/missing/a.webp", "--frames", "2"},
               "cannot write to folder '{dir}/missing': No such file or directory"},
        BadRun{"clip_without_frames", {"ripple", "--out", "{dir}/a.webm"}, "give its length"},
        BadRun{"mp4_of_odd_width",
               {"ripple", "--out", "{dir}/a.mp4", "--frames", "2", "--size", "65x48"},
               "--size 65x48 has an odd side; .mp4 stores colour at half resolution"},
        BadRun{"webm_of_odd_height",
               {"ripple", "--out", "{dir}/a.webm", "--frames", "2", "--size", "64x47"},
               "--size 64x47 has an odd side; .webm stores colour at half resolution"},
        BadRun{"webp_too_wide",
               {"ripple", "--out", "{dir}/a.webp", "--frames", "2", "--size", "16384x16"},
               "too large for WebP, which holds at most 16383 pixels a side"},
        BadRun{"mp4_too_large",
               {"ripple", "--out", "{dir}/a.mp4", "--frames", "2", "--size", "16384x16384"},
               "too large for H.264"},
        BadRun{"gif_too_fast",
               {"ripple", "--out", "{dir}/a.gif", "--frames", "2", "--fps", "60"},
               "--fps '60' is outside the rates .gif stores and plays: 100/65535 (about 0.0015) "
               "to 50 frames a second"},
        BadRun{"gif_too_slow",
               {"ripple", "--out", "{dir}/a.gif", "--frames", "2", "--fps", "0.001"},
               "--fps '0.001' is outside the rates .gif stores and plays"},
        BadRun{"mp4_too_slow",
               {"ripple", "--out", "{dir}/a.mp4", "--frames", "3", "--fps", "0.0001"},
               "--fps '0.0001' is outside the rates .mp4 stores and plays: 1 to 240 frames a "
               "second"},
        BadRun{"mp4_too_fast",
               {"ripple", "--out", "{dir}/a.MP4", "--frames", "2", "--fps", "1e9"},
               "--fps '1e9' is outside the rates .mp4 stores and plays"},
        BadRun{"mp4_far_too_fast",
               {"ripple", "--out", "{dir}/a.mp4", "--frames", "2", "--fps", "1e300"},
               "--fps '1e300' is outside the rates .mp4 stores and plays"},
        BadRun{"webm_too_fast",
               {"ripple", "--out", "{dir}/a.webm", "--frames", "2", "--fps", "1e6"},
               "--fps '1e6' is outside the rates .webm stores and plays: 1 to 240"},
        BadRun{"webp_too_slow",
               {"ripple", "--out", "{dir}/a.webp", "--frames", "2", "--fps", "0.00001"},
               "--fps '0.00001' is outside the rates .webp stores and plays: 1000/16777215 "
               "(about 0.000060) to 1000"},
        BadRun{"sequence_of_frames_that_stop_moving",
               {"ripple", "--out", "{dir}/seq", "--frames", "6", "--seconds", "1e6"},
               "frames 0 and 1 would show the same effect time"},
        BadRun{"clip_of_frames_that_stop_moving",
               {"ripple", "--out", "{dir}/a.gif", "--frames", "6", "--seconds", "1e7"},
               "single precision stops telling frames apart from about 559241 seconds on"},
        BadRun{"quality_of_a_sequence",
               {"ripple", "--out", "{dir}/seq", "--frames", "2", "--quality", "50"},
               "--quality is for .mp4, .webm and .webp clips"},
        BadRun{"quality_beyond_100",
               {"ripple", "--out", "{dir}/a.webp", "--frames", "2", "--quality", "101"},
               "--quality '101' is not a whole number from 0 to 100"}),
    [](const testing::TestParamInfo<BadRun>& info) { return std::string(info.param.label); });

// A renderer that cannot start is a failure of the run, not of the input:
// exit 1, and still one line and no file. The driver loader is pointed at
// no driver at all.
TEST(PlasmaRender, WithoutAnOpenGlDriverExitsWithOne) {
    // The vendor file named in the environment is never created, so the loader finds no driver;
    // the empty listing afterwards shows the failed start wrote nothing.
    ScratchFolder folder;
    const CommandResult result =
        run_command(plasma_render, {"swirl", "--out", folder / "a.png", "--size", "64x48"},
                    {"__EGL_VENDOR_LIBRARY_FILENAMES=" + (folder / "no-driver.json")});
    EXPECT_EQ(result.exit_code, 1);
    expect_one_error_line(result.standard_error, "offscreen OpenGL context");
    EXPECT_TRUE(folder.contents().empty());
}

class EveryProgram : public testing::TestWithParam<const char*> {};

// The picture at effect time 100, read back from the file, held against the
// CPU model of the program's text: at least 99.9% of pixels exactly equal.
// The driver's sin and division differ from the model's in the last bits,
// which can move a pixel lying on an index step to the neighbouring colour.
TEST_P(EveryProgram, PictureAgreesWithTheModel) {
    // The parameter comes from program_names_in_index, so the lookup is expected to find each
    // name.
    const ProgramEntry* program = find_program(GetParam());
    ScratchFolder folder;
    const RgbPicture picture = rendered(
        {program->name, "--out", folder / "a.png", "--size", "64x48", "--effect-time", "100"},
        folder / "a.png");
    // The picture is checked to be stored as RGB without an alpha channel.
    EXPECT_FALSE(picture.stored_with_alpha);
    ASSERT_EQ(picture.width, 64);
    ASSERT_EQ(picture.height, 48);

    // The effect time 100.f matches the "--effect-time 100" passed above. The text from
    // describe_outside only goes into the failure message.
    const ModelComparison comparison = compare_with_model(picture.view(), program->model, 100.f, 0);
    std::ostringstream where;
    describe_outside(where, comparison, 4);
    // With all 64 x 48 = 3072 pixels compared, 0.999 needs at least 3069 exact pixels, so at most
    // three may differ.
    EXPECT_GE(comparison.exact_share(), 0.999)
        << comparison.exact << " of " << comparison.compared << " pixels agree\n" << where.str();
}

// Built when the suites are set up, so a program added to the index adds one case to each suite
// below that uses this list.
std::vector<const char*> program_names_in_index() {
    std::vector<const char*> names;
    for (const ProgramEntry& program : all_programs()) names.push_back(program.name);
    return names;
}

// Each case is named after its program, so program names must also be valid test names.
INSTANTIATE_TEST_SUITE_P(Table, EveryProgram, testing::ValuesIn(program_names_in_index()),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// Frame n of a sequence is the single frame at S + n/F seconds.
TEST(PlasmaRender, SequenceFramesAreSingleFramesAtTheirSeconds) {
    ScratchFolder folder;
    // "seq" has no dot, so it is taken as a folder without a trailing slash; a dotted name such as
    // run.1.5 is refused in the BadInput table.
    const CommandResult sequence =
        run_command(plasma_render, {"arcs", "--out", folder / "seq", "--frames", "3", "--fps", "10",
                                    "--seconds", "1", "--size", "64x48"});
    ASSERT_EQ(sequence.exit_code, 0) << sequence.standard_error;
    EXPECT_EQ(sequence.standard_error, "");  // no progress bar without a terminal
    // As the expected list shows, contents() gives paths relative to the scratch folder in sorted
    // order, the folder itself included.
    const std::vector<std::string> files = {"seq", "seq/arcs-00000.png", "seq/arcs-00001.png",
                                            "seq/arcs-00002.png"};
    ASSERT_EQ(folder.contents(), files);

    // The single pictures are compared pixel for pixel, so each must be drawn at exactly the
    // effect time of its sequence frame, not merely a close one.
    const char* seconds[] = {"1", "1.1", "1.2"};
    for (int n = 0; n < 3; ++n) {
        const RgbPicture single = rendered(
            {"arcs", "--out", folder / "single.png", "--seconds", seconds[n], "--size", "64x48"},
            folder / "single.png");
        // The index n + 1 skips the "seq" entry at the head of the list.
        EXPECT_TRUE(read_png(folder / files[static_cast<size_t>(n) + 1]).rgb == single.rgb)
            << "frame " << n << " is not the picture at " << seconds[n] << " seconds";
    }
}

// A sequence replaces the frames of an earlier, longer run of the same
// program whole: an encoder reading PROGRAM-%05d.png finds the new frames
// alone. Other files, and another program's frames, stay.
TEST(PlasmaRender, SequenceReplacesAnEarlierLongerOne) {
    ScratchFolder folder;
    // An ASSERT inside the lambda returns only from the lambda, so the checks after a failed run
    // still take place and report.
    const auto run = [&](const char* program, const char* frames, const char* size) {
        const CommandResult result = run_command(
            plasma_render, {program, "--out", folder / "seq/", "--frames", frames, "--size", size});
        ASSERT_EQ(result.exit_code, 0) << result.standard_error;
    };
    // The first ripple run leaves frames 0 to 19 at 64x48; the last writes only 0 to 4 at 128x96,
    // so frames 5 to 19 must be gone, and the new size shows that the five that remain were
    // rewritten.
    run("ripple", "20", "64x48");
    run("arcs", "2", "8x8");
    // notes.txt is written into the sequence folder between runs, to check that files other than
    // frames stay.
    std::ofstream(folder / "seq/notes.txt") << "kept";
    run("ripple", "5", "128x96");
    std::vector<std::string> expected{"seq", "seq/arcs-00000.png", "seq/arcs-00001.png",
                                      "seq/notes.txt"};
    // The names are built with a fixed "0000" prefix, which only gives five digits for n below 10;
    // here n runs 0 to 4, giving ripple-00000.png to ripple-00004.png.
    for (int n = 0; n < 5; ++n) expected.push_back("seq/ripple-0000" + std::to_string(n) + ".png");
    ASSERT_EQ(folder.contents(), expected);
    for (int n = 0; n < 5; ++n) {
        // The index n + 4 skips the four entries that sort before the ripple frames: seq, the two
        // arcs frames and notes.txt.
        const RgbPicture frame = read_png(folder / expected[static_cast<size_t>(n) + 4]);
        EXPECT_EQ(frame.width, 128) << n;
        EXPECT_EQ(frame.height, 96) << n;
    }
}

// Wall-clock seconds become effect time at the program's own speed factor,
// and at no other: a fifth less gives another picture.
class SecondsToEffectTime : public testing::TestWithParam<const char*> {};

TEST_P(SecondsToEffectTime, UsesTheProgramsSpeedFactor) {
    const ProgramEntry* program = find_program(GetParam());
    ScratchFolder folder;
    const auto picture = [&](const char* option, double value) {
        char text[32];
        // %g prints six significant digits: at 3.5 seconds, a speed factor of 30 gives "105" and
        // one of 25 gives "87.5"; a product needing more digits would be rounded in the text
        // passed to the binary.
        std::snprintf(text, sizeof text, "%g", value);
        return rendered({program->name, "--out", folder / "a.png", "--size", "64x48", option, text},
                        folder / "a.png")
            .rgb;
    };
    const double seconds = 3.5;
    const double speed_factor = program->record->speed_factor;
    const auto at_seconds = picture("--seconds", seconds);
    // The run at 3.5 seconds must match the picture at seconds times the speed factor exactly, and
    // must differ from the one at 0.8 times that, e.g. 70 instead of 87.5 for a factor of 25.
    EXPECT_TRUE(at_seconds == picture("--effect-time", seconds * speed_factor));
    EXPECT_FALSE(at_seconds == picture("--effect-time", seconds * speed_factor * 0.8));
}

// The same list of names as EveryProgram, so every indexed program's speed factor is checked.
INSTANTIATE_TEST_SUITE_P(Table, SecondsToEffectTime,
                         testing::ValuesIn(program_names_in_index()),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace

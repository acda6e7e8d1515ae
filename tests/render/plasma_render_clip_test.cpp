// Clips from the real plasma-render binary, decoded by the formats' own
// decoders and held against the CPU model frame by frame; and runs of every
// output that fail or are interrupted.
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "effects/model/effect_model.h"
#include "tests/render/clip_reading.h"
#include "tests/render/run_command.h"
#include "tests/render/scratch_folder.h"
#include "tests/support/model_comparison.h"
#include "tests/support/model_picture.h"
#include "tests/support/png_reading.h"
#include "tools/program_index/program_index.h"

namespace {

using Arguments = std::vector<std::string>;

const std::string plasma_render = PLASMA_RENDER_BINARY;

// The clips are drawn at 30 frames a second from 1.5 s on, so frame n shows
// effect time (1.5 + n/30) x the program's speed factor.
constexpr int clip_frames = 6;
constexpr double clip_fps = 30;
constexpr double clip_start = 1.5;
constexpr int clip_width = 128;
constexpr int clip_height = 96;

// Share of pixels whose stored luma is within one level of the model
// picture's luma by BT.709 in limited range (16-235). Luma is stored at full
// resolution, so in a clip encoded without loss it shows the conversion
// alone: measured here 99.99 % or more, and 71 % when the frames are
// converted with the BT.601 matrix instead (the RGB PSNR does not tell
// these apart: the half-resolution colour costs more than the matrix).
double luma_share(const std::vector<uint8_t>& luma, const ModelPicture& model) {
    size_t compared = 0, close = 0;
    for (size_t pixel = 0; pixel < model.defined.size(); ++pixel) {
        if (!model.defined[pixel]) continue;
        const uint8_t* rgb = &model.rgb[pixel * 3];
        const double y = 16 + 219 * (0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2]) / 255;
        ++compared;
        close += std::fabs(luma[pixel] - y) <= 1;
    }
    return static_cast<double>(close) / static_cast<double>(compared);
}

// Share of pixels equal to the model's in every channel, at effect time a.
double exact_share(const RgbPicture& frame, const ProgramEntry& program, float a) {
    return compare_with_model(frame.view(), program.model, a, 0).exact_share();
}

struct ClipCase {
    const char* label;
    const char* program;
    const char* extension;
    Arguments extra;           // e.g. --quality
    const char* codec;         // as the decoder names it
    const char* pixel_format;  // as decoded
    const char* matrix;        // tagged colour matrix and range, "" where the format has none
    const char* range;
    double time_resolution;  // seconds: half the format's clock tick or finer
    // Each decoded frame against the model at its own time and one frame
    // earlier and later: the PSNR in dB that its own picture reaches and
    // neither neighbour does; or, lossless, the share of exactly equal
    // pixels.
    double psnr_floor;
    double exact_share_floor;
    double luma_share_floor = 0;  // see luma_share; 0 where the codec loses detail
};

void PrintTo(const ClipCase& clip, std::ostream* out) { *out << clip.label; }

class ClipFile : public testing::TestWithParam<ClipCase> {};

TEST_P(ClipFile, DecodesToTheModelsFramesAtTheirTimes) {
    const ClipCase& c = GetParam();
    const ProgramEntry* program = find_program(c.program);
    ScratchFolder folder;
    const std::string path = folder / (std::string("clip") + c.extension);
    Arguments arguments{c.program,
                        "--out",
                        path,
                        "--frames",
                        std::to_string(clip_frames),
                        "--size",
                        std::to_string(clip_width) + "x" + std::to_string(clip_height),
                        "--seconds",
                        "1.5"};
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    const CommandResult result = run_command(plasma_render, arguments);
    ASSERT_EQ(result.exit_code, 0) << result.standard_error;
    EXPECT_EQ(result.standard_error, "");  // no progress bar without a terminal
    // Only the clip: no temporary left beside it.
    EXPECT_EQ(folder.contents(), std::vector<std::string>{"clip" + std::string(c.extension)});

    const DecodedClip clip =
        std::string(c.extension) == ".webp" ? read_webp_animation(path) : read_clip(path);
    EXPECT_EQ(clip.codec, c.codec);
    EXPECT_EQ(clip.pixel_format, c.pixel_format);
    if (*c.matrix) {
        EXPECT_EQ(clip.colour_matrix, c.matrix);
        EXPECT_EQ(clip.colour_range, c.range);
        // The pictures are drawn for an sRGB display, as the README says.
        EXPECT_EQ(clip.transfer, "iec61966-2-1");
    }
    EXPECT_EQ(clip.width, clip_width);
    EXPECT_EQ(clip.height, clip_height);
    ASSERT_EQ(clip.frames.size(), static_cast<size_t>(clip_frames));

    // Effect times and the model's pictures of frames -1 to clip_frames.
    std::vector<float> times;
    std::vector<ModelPicture> models;
    for (int n = -1; n <= clip_frames; ++n) {
        times.push_back(
            static_cast<float>((clip_start + n / clip_fps) * program->record->speed_factor));
        models.push_back(model_picture(program->model, times.back(), clip_width, clip_height));
    }
    for (int n = 0; n < clip_frames; ++n) {
        const RgbPicture& frame = clip.frames[static_cast<size_t>(n)];
        EXPECT_NEAR(clip.seconds[static_cast<size_t>(n)], n / clip_fps, c.time_resolution)
            << "frame " << n;
        const ModelPicture& own = models[static_cast<size_t>(n) + 1];
        const ModelPicture& earlier = models[static_cast<size_t>(n)];
        const ModelPicture& later = models[static_cast<size_t>(n) + 2];
        if (c.luma_share_floor > 0) {
            ASSERT_EQ(clip.luma.size(), clip.frames.size());
            EXPECT_GE(luma_share(clip.luma[static_cast<size_t>(n)], own), c.luma_share_floor)
                << "frame " << n << ": luma not converted by BT.709 into limited range";
        }
        if (c.exact_share_floor > 0) {
            const size_t at = static_cast<size_t>(n) + 1;
            EXPECT_GE(exact_share(frame, *program, times[at]), c.exact_share_floor)
                << "frame " << n;
            EXPECT_LT(exact_share(frame, *program, times[at - 1]), c.exact_share_floor)
                << "frame " << n << ", one earlier";
            EXPECT_LT(exact_share(frame, *program, times[at + 1]), c.exact_share_floor)
                << "frame " << n << ", one later";
        } else {
            EXPECT_GE(psnr(frame, own), c.psnr_floor) << "frame " << n;
            EXPECT_LT(psnr(frame, earlier), c.psnr_floor) << "frame " << n << ", one earlier";
            EXPECT_LT(psnr(frame, later), c.psnr_floor) << "frame " << n << ", one later";
        }
    }
}

// The PSNR floors, from frames measured here (128x96, 30 fps). A neighbouring
// frame of the model scores 19.8 to 20.8 dB in every format: the effect
// moves by one effect-time unit a frame at 30 fps (arcs 0.83), which shifts
// most palette indices. Against its own time, H.264 at the default quality
// reaches 25.5 to 26.7 dB, VP9 27.1 to 27.9 dB, lossy WebP at quality 90
// 27.0 to 27.1 dB: all three store colour at half resolution (4:2:0), which
// cannot hold the one-pixel dither checker's colour, and that alone costs
// most of the difference from lossless. 23 dB sits between own and
// neighbouring frames with about 2.5 dB either side. GIF maps onto one
// palette of 256 colours and reaches 36.6 dB, so its floor is 30 dB. The
// lossless WebP frames agree exactly on 99.99 % of pixels or more, the
// neighbours on none of note; the floor is the PNG pictures' 99.9 %.
INSTANTIATE_TEST_SUITE_P(
    Table, ClipFile,
    testing::Values(
        ClipCase{"mp4", "ripple", ".mp4", {}, "h264", "yuv420p", "bt709", "tv", 0.0001, 23, 0},
        // Quality 100 is CRF 0, H.264 without loss, which shows the
        // conversion itself.
        ClipCase{"mp4_best",
                 "arcs",
                 ".mp4",
                 {"--quality", "100"},
                 "h264",
                 "yuv420p",
                 "bt709",
                 "tv",
                 0.0001,
                 23,
                 0,
                 0.999},
        ClipCase{"webm", "swirl2", ".webm", {}, "vp9", "yuv420p", "bt709", "tv", 0.001, 23, 0},
        ClipCase{"webp_lossless", "arcs", ".webp", {}, "webp", "rgba", "", "", 0.001, 0, 0.999},
        ClipCase{"webp_lossy",
                 "ripple2",
                 ".webp",
                 {"--quality", "90"},
                 "webp",
                 "rgba",
                 "",
                 "",
                 0.001,
                 23,
                 0},
        ClipCase{"gif", "swirl", ".gif", {}, "gif", "bgra", "", "", 0.01, 30, 0}),
    [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.label); });

struct TimedClip {
    const char* extension;
    int frames;
    const char* fps;
    double resolution;  // seconds: how far the whole may be off N/F
};

void PrintTo(const TimedClip& clip, std::ostream* out) {
    *out << clip.frames << " frames at " << clip.fps << " fps as " << clip.extension;
}

class ClipDuration : public testing::TestWithParam<TimedClip> {};

// Every frame lasts until the next one's time, the last one included, so
// the clip lasts N/F: within half the container's clock tick (a thousandth of a
// second for .mp4, .webm and .webp), and GIF's
// rounded delays within one hundredth of a second in all.
TEST_P(ClipDuration, IsFramesOverRate) {
    const TimedClip& c = GetParam();
    ScratchFolder folder;
    const std::string path = folder / (std::string("clip") + c.extension);
    const CommandResult result =
        run_command(plasma_render, {"ripple", "--out", path, "--frames", std::to_string(c.frames),
                                    "--fps", c.fps, "--size", "64x48"});
    ASSERT_EQ(result.exit_code, 0) << result.standard_error;
    const DecodedClip clip =
        std::string(c.extension) == ".webp" ? read_webp_animation(path) : read_clip(path);
    ASSERT_EQ(clip.frames.size(), static_cast<size_t>(c.frames));
    EXPECT_NEAR(clip.duration, c.frames / std::stod(c.fps), c.resolution);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClipDuration,
    testing::Values(TimedClip{".mp4", 20, "30", 0.0005}, TimedClip{".mp4", 1, "2", 0.0005},
                    TimedClip{".mp4", 7, "23.976", 0.0005},
                    TimedClip{".webm", 20, "30", 0.0005}, TimedClip{".webm", 1, "2", 0.0005},
                    TimedClip{".webm", 7, "23.976", 0.0005},
                    TimedClip{".webp", 20, "30", 0.0005}, TimedClip{".webp", 1, "2", 0.0005},
                    TimedClip{".webp", 7, "23.976", 0.0005},
                    // 20 frames at 30 fps are 66.7 hundredths: 67, not the 66 of
                    // a last frame that repeats the delay before it.
                    TimedClip{".gif", 20, "30", 0.005}, TimedClip{".gif", 1, "2", 0.005},
                    TimedClip{".gif", 7, "23.976", 0.005}),
    [](const testing::TestParamInfo<TimedClip>& info) {
        std::string name = std::string(info.param.extension + 1) + "_" +
                           std::to_string(info.param.frames) + "_at_" + info.param.fps;
        for (char& character : name)
            if (character == '.') character = '_';
        return name;
    });

class FailedWrite : public testing::TestWithParam<const char*> {};

// A file system that takes no more than 16 KiB of a file: the encoder's
// writes fail part way through (the shell's file size limit, with the
// signal it sends ignored, so that writes return an error instead). That is
// a failed run, exit 1 with one line, and nothing is left behind.
TEST_P(FailedWrite, ExitsWithOneAndLeavesNoFile) {
    ScratchFolder folder;
    const std::string out = folder / GetParam();
    const CommandResult result = run_command(
        "/bin/sh", {"-c", "ulimit -f 32; trap '' XFSZ; exec \"$0\" \"$@\"", plasma_render, "swirl",
                    "--out", out, "--frames", "10", "--size", "256x192"});
    EXPECT_EQ(result.exit_code, 1) << result.standard_error;
    EXPECT_EQ(result.standard_error.rfind("plasma-render: ", 0), 0u) << result.standard_error;
    EXPECT_EQ(result.standard_error.find('\n'), result.standard_error.size() - 1)
        << result.standard_error;
    EXPECT_EQ(folder.contents(), std::vector<std::string>{});
}

// Whichever step meets the full file (a frame's write, the file's end or
// its close), the line names the clip as the user gave it, never the
// temporary it was written under.
TEST_P(FailedWrite, NamesTheClipAsGiven) {
    ScratchFolder folder;
    const std::string out = folder / GetParam();
    const std::string limited = "ulimit -f 32; trap '' XFSZ; exec \"$0\" \"$@\"";
    const CommandResult result = run_command(
        "/bin/sh", {"-c", limited, plasma_render, "arcs", "--out", out, "--frames", "10", "--size",
                    "256x192"});
    EXPECT_EQ(result.exit_code, 1) << result.standard_error;
    EXPECT_NE(result.standard_error.find("'" + out + "'"), std::string::npos)
        << result.standard_error;
    EXPECT_EQ(result.standard_error.find(".tmp-"), std::string::npos) << result.standard_error;
}

INSTANTIATE_TEST_SUITE_P(Table, FailedWrite, testing::Values("a.mp4", "a.webm", "a.webp", "a.gif"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(2);
                         });

// A run started in the background, its output thrown away; ended with
// SIGKILL if the test leaves it running.
class BackgroundRun {
public:
    explicit BackgroundRun(const Arguments& arguments) {
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (nowhere < 0) throw std::runtime_error("cannot open /dev/null");
        child_ = start_command(plasma_render, arguments, nowhere, nowhere);
        close(nowhere);
    }
    ~BackgroundRun() {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
    }
    // Sends the signal and waits; returns the wait status.
    int end_with(int signal_number) {
        kill(child_, signal_number);
        int status = 0;
        while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
        child_ = -1;
        return status;
    }

private:
    pid_t child_ = -1;
};

// A file system of its own for one test, a tmpfs of the given size
// mounted on an empty folder, unmounted when the object goes; mounting
// needs root, which the tests are run as.
class SmallFileSystem {
public:
    SmallFileSystem(const std::string& folder, const std::string& size) : folder_(folder) {
        std::filesystem::create_directory(folder);
        mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
        if (!mounted_) reason_ = std::strerror(errno);
    }
    ~SmallFileSystem() {
        if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& reason() const { return reason_; }
    bool make_read_only() {
        return mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    std::string folder_;
    bool mounted_ = false;
    std::string reason_;
};

// Every file and folder under `folder` with what the files hold.
std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_directory()) {
            entries[name] = "(folder)";
            continue;
        }
        std::ifstream file(entry.path(), std::ios::binary);
        entries[name] = std::string((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    }
    return entries;
}

enum class Output { still, sequence, sequence_over_longer, mp4, webm, webp, gif };

// How the run ends before its output is complete.
enum class Ending {
    out_of_space,   // the file system fills up
    read_only,      // the folder takes no file
    at_start,       // a signal before anything is written
    at_first_write, // a signal as soon as anything is written
    later,          // a signal a second after that
};

struct FailedRunCase {
    std::string label;
    Output output;
    Ending ending;
    int signal_number = 0;  // for the signals
};

void PrintTo(const FailedRunCase& run, std::ostream* out) { *out << run.label; }

class FailedRun : public testing::TestWithParam<FailedRunCase> {};

// Whatever the output and however the run ends, the folder holds what it
// held before: no partial or new file, no temporary, no folder the run
// made, and an earlier output of the same name untouched.
TEST_P(FailedRun, LeavesExactlyWhatWasThereBefore) {
    const FailedRunCase& run = GetParam();
    ScratchFolder scratch;
    const std::string root = scratch / "fs";
    SmallFileSystem file_system(root, run.ending == Ending::out_of_space ? "320k" : "256m");
    if (!file_system.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs (" << file_system.reason()
                     << "); these tests need root";

    // What was there before: an unrelated file, and an earlier output of
    // the same name.
    std::ofstream(root + "/notes.txt") << "kept";
    Arguments arguments{"ripple", "--out"};
    // Enough frames to fill 320 KiB in every format; without end when a
    // signal ends the run. (A GIF draws every frame once before it writes
    // any.)
    const std::string frames = run.ending == Ending::out_of_space ? "300" : "100000";
    const std::vector<std::string> clip_extensions = {"", "", "", ".mp4", ".webm", ".webp", ".gif"};
    switch (run.output) {
        case Output::still:
            std::ofstream(root + "/picture.png") << "an earlier picture";
            arguments.insert(arguments.end(), {root + "/picture.png", "--size", "4096x4096"});
            break;
        case Output::sequence:
            // Into a folder whose parent is missing too.
            arguments.insert(arguments.end(), {root + "/new/seq", "--frames", frames});
            break;
        case Output::sequence_over_longer:
            std::filesystem::create_directory(root + "/seq");
            for (int n = 0; n < 30; ++n) {
                char name[32];
                std::snprintf(name, sizeof name, "/seq/ripple-%05d.png", n);
                std::ofstream(root + name) << "earlier frame " << n;
            }
            std::ofstream(root + "/seq/notes.txt") << "kept";
            arguments.insert(arguments.end(), {root + "/seq", "--frames", frames});
            break;
        default: {
            const std::string clip = root + "/clip" + clip_extensions[static_cast<size_t>(run.output)];
            std::ofstream(clip) << "an earlier clip";
            arguments.insert(arguments.end(), {clip, "--frames", frames});
        }
    }
    if (run.output != Output::still) arguments.insert(arguments.end(), {"--size", "256x192"});
    if (run.ending == Ending::read_only) ASSERT_TRUE(file_system.make_read_only());
    const std::map<std::string, std::string> before = snapshot(root);

    if (run.ending == Ending::out_of_space || run.ending == Ending::read_only) {
        const CommandResult result = run_command(plasma_render, arguments);
        const bool full = run.ending == Ending::out_of_space;
        EXPECT_EQ(result.exit_code, full ? 1 : 2) << result.standard_error;
        EXPECT_EQ(result.standard_error.rfind("plasma-render: ", 0), 0u) << result.standard_error;
        EXPECT_EQ(result.standard_error.find('\n'), result.standard_error.size() - 1)
            << result.standard_error;
        // The system's reason.
        EXPECT_NE(result.standard_error.find(full ? "No space left on device"
                                                  : "Read-only file system"),
                  std::string::npos)
            << result.standard_error;
    } else {
        BackgroundRun child(arguments);
        if (run.ending == Ending::at_start) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } else {
            // Generous: the machine may be busy, and the driver compiles
            // the text before the first frame.
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (snapshot(root) == before && std::chrono::steady_clock::now() < give_up)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ASSERT_NE(snapshot(root), before) << "nothing was written in 60 s";
            if (run.ending == Ending::later) std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        const int status = child.end_with(run.signal_number);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == run.signal_number)
            << "wait status " << status;
    }
    const std::map<std::string, std::string> after = snapshot(root);
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [name, content] : after) {
        const auto earlier = before.find(name);
        if (earlier == before.end())
            ADD_FAILURE() << name << " is left behind";
        else
            EXPECT_TRUE(content == earlier->second) << name << " has changed";
    }
}

std::vector<FailedRunCase> failed_runs() {
    const std::pair<const char*, Output> outputs[] = {
        {"still", Output::still},
        {"sequence", Output::sequence},
        {"sequence_over_a_longer_one", Output::sequence_over_longer},
        {"mp4", Output::mp4},
        {"webm", Output::webm},
        {"webp", Output::webp},
        {"gif", Output::gif}};
    struct EndingCase {
        const char* label;
        Ending ending;
        int signal_number;
    };
    const EndingCase endings[] = {{"out_of_space", Ending::out_of_space, 0},
                                  {"read_only", Ending::read_only, 0},
                                  {"sigint_at_start", Ending::at_start, SIGINT},
                                  {"sigterm_at_first_write", Ending::at_first_write, SIGTERM},
                                  {"sigint_at_first_write", Ending::at_first_write, SIGINT},
                                  {"sigterm_later", Ending::later, SIGTERM}};
    std::vector<FailedRunCase> cases;
    for (const auto& [output_label, output] : outputs)
        for (const EndingCase& ending : endings) {
            // A still is written within a few seconds: no "later".
            if (output == Output::still && ending.ending == Ending::later) continue;
            cases.push_back({std::string(output_label) + "_" + ending.label, output,
                             ending.ending, ending.signal_number});
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, FailedRun, testing::ValuesIn(failed_runs()),
                         [](const testing::TestParamInfo<FailedRunCase>& info) {
                             return info.param.label;
                         });

}  // namespace

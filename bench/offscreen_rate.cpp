// Frames per second of one program's text drawn offscreen, back to back, at
// a given size: the baseline for the on-screen rates in run_benchmarks.sh.
//
// usage: offscreen_rate PROGRAM WIDTHxHEIGHT [--seconds S] [--warm-up S] [--processor-time]
//        offscreen_rate --renderer
// Prints one line: "<finished fps> <read-back fps>", with --processor-time
// then the processor time (all threads, the renderer's included) a finished
// frame took, in milliseconds, as the Shell extension's cost benchmark
// compares with; with --renderer, the driver's name for the renderer it
// draws with, for the benchmark's heading.
//
// What counts as one frame. On screen, a program draws its quad and calls
// SwapBuffers. On this software renderer the swap waits until the frame is
// drawn, asks the X server to copy the whole frame out of shared memory onto
// the screen, and waits for the server to finish before the next frame can
// start: every presented frame costs one full copy of its pixels, made while
// the program waits. The fair offscreen equivalent is therefore the frame
// drawn as the program draws it and then read back whole with glReadPixels,
// which also waits for the frame to be finished: the same shading and one
// copy of the same number of bytes. That second figure is the baseline the
// programs' on-screen rates are compared with.
//
// The first figure leaves the copy out: each frame ends with glFinish, which
// returns once every pixel has been shaded and stored, and nothing is read.
// That is the rate of the text alone, the ceiling a renderer that presents
// without copying could reach; the gap between the two figures is what a
// copy of the frame costs at that size.
//
// Effect time advances with the wall clock at the program's speed factor, as
// on screen, so the frames measured are the frames the program shows. The
// first frames compile the text for the rasterizer; the warm-up keeps them
// out of the rate.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <functional>
#include <string>

#include "tools/program_index/program_index.h"
#include "tools/offscreen/gl_headers.h"
#include "tools/offscreen/offscreen.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    const ProgramEntry* program = nullptr;
    int width = 0;
    int height = 0;
    double seconds = 3.0;
    double warm_up = 1.0;
    bool processor_time = false;
};

[[noreturn]] void usage(const char* message) {
    std::fprintf(stderr,
                 "offscreen_rate: %s\n"
                 "usage: offscreen_rate PROGRAM WIDTHxHEIGHT [--seconds S] [--warm-up S]\n"
                 "       offscreen_rate --renderer\n"
                 "PROGRAM is one of %s\n",
                 message, program_names().c_str());
    std::exit(2);
}

double positive_seconds(const char* text) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value > 0.0)) usage("seconds must be a positive number");
    return value;
}

Options parse(int argc, char** argv) {
    Options options;
    if (argc < 3) usage("a program and a size are needed");
    options.program = find_program(argv[1]);
    if (!options.program) usage("unknown program");
    if (std::sscanf(argv[2], "%dx%d", &options.width, &options.height) != 2 ||
        options.width < 1 || options.height < 1)
        usage("the size must read WIDTHxHEIGHT, e.g. 1024x768");
    for (int index = 3; index < argc; index += 2) {
        if (std::strcmp(argv[index], "--processor-time") == 0) {
            options.processor_time = true;
            --index;
            continue;
        }
        if (index + 1 >= argc) usage("an option lacks its value");
        if (std::strcmp(argv[index], "--seconds") == 0)
            options.seconds = positive_seconds(argv[index + 1]);
        else if (std::strcmp(argv[index], "--warm-up") == 0)
            options.warm_up = positive_seconds(argv[index + 1]);
        else
            usage("unknown option");
    }
    return options;
}

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The process's processor time so far, all its threads, in milliseconds.
double processor_milliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Calls frame(a) back to back, for the warm-up and then for the measured
// seconds, and returns the measured frames per second; with
// processor_per_frame, also the processor time a measured frame took.
double frames_per_second(const Options& options, const std::function<void(float)>& frame,
                         double* processor_per_frame = nullptr) {
    const Clock::time_point started = Clock::now();
    const double speed = options.program->record->speed_factor;
    auto effect_time = [&] { return static_cast<float>(since(started) * speed); };

    while (since(started) < options.warm_up) frame(effect_time());
    const Clock::time_point measuring = Clock::now();
    const double processor_before = processor_milliseconds();
    long frames = 0;
    double elapsed = 0.0;
    do {
        frame(effect_time());
        ++frames;
        elapsed = since(measuring);
    } while (elapsed < options.seconds);
    if (processor_per_frame)
        *processor_per_frame = (processor_milliseconds() - processor_before) / static_cast<double>(frames);
    return static_cast<double>(frames) / elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--renderer") == 0) {
        try {
            offscreen::GlContext context;
            std::printf("%s\n", context.renderer().c_str());
            return 0;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "offscreen_rate: %s\n", error.what());
            return 1;
        }
    }
    const Options options = parse(argc, argv);
    try {
        offscreen::GlContext context;
        offscreen::EffectProgram program(context, options.program->record->source_text);

        offscreen::EffectRenderer renderer(context, program, options.width, options.height);
        double processor_per_frame = 0.0;
        const double finished_rate = frames_per_second(
            options,
            [&](float a) {
                renderer.draw(a);
                glFinish();
            },
            &processor_per_frame);

        offscreen::Frame frame;
        const double read_back_rate =
            frames_per_second(options, [&](float a) { renderer.render_into(a, frame); });

        if (options.processor_time)
            std::printf("%.2f %.2f %.2f\n", finished_rate, read_back_rate, processor_per_frame);
        else
            std::printf("%.2f %.2f\n", finished_rate, read_back_rate);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "offscreen_rate: %s\n", error.what());
        return 1;
    }
}

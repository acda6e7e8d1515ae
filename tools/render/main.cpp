// plasma-render: draws any of the five programs' effects offscreen, with the
// program's own record, and writes PNG files or one clip file. See
// usage_text() for the command line.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/offscreen/offscreen.h"
#include "tools/render/frame_pipeline.h"
#include "tools/render/frame_plan.h"
#include "tools/render/gif_file.h"
#include "tools/render/output_folder.h"
#include "tools/render/png_file.h"
#include "tools/render/progress_bar.h"
#include "tools/render/render_options.h"
#include "tools/render/usage_text.h"
#include "tools/render/video_file.h"
#include "tools/render/webp_file.h"

namespace {

constexpr int exit_failed = 1;
constexpr int exit_bad_input = 2;

// Driver info logs run over several lines; a failure is reported on one.
std::string one_line(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    std::string line;
    for (const char character : text) {
        if (character == '\n')
            line += !line.empty() && line.back() == ':' ? " " : "; ";
        else
            line += character;
    }
    return line;
}

void report(const std::string& message) {
    std::fprintf(stderr, "plasma-render: %s\n", one_line(message).c_str());
}

using Prepared = std::vector<uint8_t>;

// Draws the frames on this thread and hands them to `deliver` in order,
// converted by `prepare` on the worker threads.
template <typename Prepare, typename Deliver>
void draw_frames(offscreen::EffectRenderer& renderer, const std::vector<float>& effect_times,
                 ProgressBar& progress, Prepare prepare, Deliver deliver) {
    FrameStages stages{[&](const offscreen::Frame& frame, int) { return prepare(frame); },
                       [&](Prepared& prepared, int number) {
                           deliver(prepared, number);
                           progress.frame_done();
                       }};
    run_frame_pipeline(renderer, effect_times, stages, worker_count());
}

int render(const RenderOptions& options) {
    const std::vector<PlannedFrame> frames = plan_frames(options);
    std::vector<float> effect_times;
    for (const PlannedFrame& frame : frames) effect_times.push_back(frame.effect_time);
    offscreen::GlContext context;
    offscreen::EffectProgram program(context, options.program->record->source_text);
    offscreen::EffectRenderer renderer(context, program, options.width, options.height);
    // A GIF's frames are drawn twice: once for the palette, once to encode.
    const int passes = options.format == OutputFormat::gif ? 2 : 1;
    ProgressBar progress(stderr, static_cast<int>(frames.size()) * passes,
                         options.frames > 0 && isatty(STDERR_FILENO));

    switch (options.format) {
        case OutputFormat::png_picture: {
            offscreen::Frame frame;
            renderer.render_into(frames[0].effect_time, frame);
            write_png_file(frame, frames[0].path);
            break;
        }
        case OutputFormat::png_sequence: {
            // Each file is written whole by the worker that compressed it.
            FrameStages stages{[&](const offscreen::Frame& frame, int number) {
                                   write_png_file(frame, frames[static_cast<size_t>(number)].path,
                                                  PngCompression::fast);
                                   return Prepared{};
                               },
                               [&](Prepared&, int) { progress.frame_done(); }};
            run_frame_pipeline(renderer, effect_times, stages, worker_count());
            break;
        }
        case OutputFormat::mp4:
        case OutputFormat::webm: {
            VideoFile video(options);
            draw_frames(renderer, effect_times, progress, yuv420_bt709,
                        [&](const Prepared& yuv, int number) { video.add(yuv, number); });
            video.finish();
            break;
        }
        case OutputFormat::webp: {
            WebpFile webp(options);
            draw_frames(renderer, effect_times, progress, top_down_rgb,
                        [&](const Prepared& rgb, int number) { webp.add(rgb, number); });
            webp.finish();
            break;
        }
        case OutputFormat::gif: {
            GifFile gif(options);
            draw_frames(renderer, effect_times, progress, top_down_rgb,
                        [&](const Prepared& rgb, int number) { gif.study(rgb, number); });
            draw_frames(renderer, effect_times, progress, top_down_rgb,
                        [&](const Prepared& rgb, int number) { gif.add(rgb, number); });
            gif.finish();
            break;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const ParsedCommandLine parsed = parse_render_options(arguments);
    if (std::holds_alternative<HelpRequest>(parsed)) {
        std::fputs(usage_text().c_str(), stdout);
        return 0;
    }
    if (const auto* error = std::get_if<OptionError>(&parsed)) {
        report(error->message);
        return exit_bad_input;
    }
    const RenderOptions& options = std::get<RenderOptions>(parsed);
    if (const auto problem = prepare_output_folder(options)) {
        report(*problem);
        return exit_bad_input;
    }
    try {
        return render(options);
    } catch (const offscreen::ShaderBuildError& error) {
        report(std::string(options.program->name) + ": " + error.what());
    } catch (const std::exception& error) {
        report(error.what());
    }
    return exit_failed;
}

// plasma-render: draws any of the five programs' effects offscreen, with the
// program's own record, and writes PNG files or one clip file. See
// usage_text() for the command line.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/offscreen/offscreen.h"
#include "tools/render/atomic_file.h"
#include "tools/render/clip_formats.h"
#include "tools/render/frame_pipeline.h"
#include "tools/render/frame_plan.h"
#include "tools/render/output_folder.h"
#include "tools/render/png_file.h"
#include "tools/render/progress_bar.h"
#include "tools/render/render_options.h"
#include "tools/render/usage_text.h"

#include "project_version.h"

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

// The settings the clip's writer takes: the run's, with the format's
// default quality where none was given.
ClipSettings clip_settings(const RenderOptions& options) {
    const ClipFormat& clip = *options.clip;
    ClipSettings settings{options.out,    options.width, options.height,
                          options.frames, options.fps,   options.quality};
    if (!settings.quality && clip.quality == QualityUse::lossy)
        settings.quality = clip.default_quality;
    return settings;
}

// Draws the frames once a pass of the clip's writer, converted on the
// worker threads and handed to the writer in order.
void write_clip(const RenderOptions& options, offscreen::EffectRenderer& renderer,
                const std::vector<float>& effect_times, ProgressBar& progress) {
    const ClipFormat& clip = *options.clip;
    const std::unique_ptr<ClipWriter> writer = clip.open(clip_settings(options));
    for (int pass = 0; pass < clip.passes; ++pass) {
        FrameStages stages{[&](const offscreen::Frame& frame, int) { return clip.prepare(frame); },
                           [&](Prepared& prepared, int number) {
                               writer->add(prepared, number, pass);
                               progress.frame_done();
                           }};
        run_frame_pipeline(renderer, effect_times, stages, worker_count());
    }
    writer->finish();
}

int render(const RenderOptions& options, SequenceFolder* sequence) {
    const std::vector<PlannedFrame> frames = plan_frames(options);
    std::vector<float> effect_times;
    for (const PlannedFrame& frame : frames) effect_times.push_back(frame.effect_time);
    offscreen::GlContext context;
    offscreen::EffectProgram program(context, options.program->record->source_text);
    offscreen::EffectRenderer renderer(context, program, options.width, options.height);
    const int passes = options.clip ? options.clip->passes : 1;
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
            // Each file is written whole by the worker that compressed it,
            // in the temporary folder, which is put in place at the end.
            FrameStages stages{
                [&](const offscreen::Frame& frame, int number) {
                    write_png_file(frame,
                                   sequence->frame_path(frames[static_cast<size_t>(number)].path),
                                   PngCompression::fast);
                    return Prepared{};
                },
                [&](Prepared&, int) { progress.frame_done(); }};
            try {
                run_frame_pipeline(renderer, effect_times, stages, worker_count());
            } catch (const FileError& error) {
                throw FileError(sequence->in_target_terms(error.what()));
            }
            sequence->commit();
            break;
        }
        case OutputFormat::clip:
            write_clip(options, renderer, effect_times, progress);
            break;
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
    if (std::holds_alternative<VersionRequest>(parsed)) {
        print_version_line("plasma-render");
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
    // A sequence's temporary folder is its folder's last check; it is
    // removed, with any frames in it, when the run fails.
    std::optional<SequenceFolder> sequence;
    try {
        if (options.format == OutputFormat::png_sequence)
            sequence.emplace(options.out, options.program->name);
    } catch (const FileError& error) {
        report(error.what());
        return exit_bad_input;
    }
    try {
        return render(options, sequence ? &*sequence : nullptr);
    } catch (const offscreen::ShaderBuildError& error) {
        report(std::string(options.program->name) + ": " + error.what());
    } catch (const std::exception& error) {
        report(error.what());
    }
    return exit_failed;
}

// plasma-render: draws any of the five programs' effects offscreen, with the
// program's own record, and writes PNG files. See usage_text() for the
// command line.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/offscreen/offscreen.h"
#include "tools/render/frame_plan.h"
#include "tools/render/output_folder.h"
#include "tools/render/png_file.h"
#include "tools/render/progress_bar.h"
#include "tools/render/render_options.h"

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

int render(const RenderOptions& options) {
    const std::vector<PlannedFrame> frames = plan_frames(options);
    offscreen::GlContext context;
    offscreen::EffectProgram program(context, options.program->record->source_text);
    offscreen::EffectRenderer renderer(context, program, options.width, options.height);
    ProgressBar progress(stderr, static_cast<int>(frames.size()),
                         options.frames > 0 && isatty(STDERR_FILENO));
    offscreen::Frame frame;
    for (const PlannedFrame& planned : frames) {
        renderer.render_into(planned.effect_time, frame);
        write_png_file(frame, planned.path);
        progress.frame_done();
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

#include "tools/render/frame_plan.h"

#include <cstdio>
#include <filesystem>

#include "tools/render/effect_time.h"

std::string sequence_file_name(const std::string& program, int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%05d", number);
    return program + "-" + digits + ".png";
}

double sequence_frame_seconds(double start, double fps, int number) {
    // From the start each time rather than by adding 1/fps per frame, so
    // frame n shows the same moment as a single frame at S + n/F seconds.
    return start + static_cast<double>(number) / fps;
}

std::vector<PlannedFrame> plan_frames(const RenderOptions& options) {
    const int16_t speed_factor = options.program->record->speed_factor;
    if (options.frames == 0) {
        const float a = options.effect_time ? *options.effect_time
                                            : effect_time_at_seconds(options.seconds, speed_factor);
        return {{options.out, a}};
    }
    std::vector<PlannedFrame> frames;
    frames.reserve(static_cast<size_t>(options.frames));
    const std::filesystem::path folder(options.out);
    for (int number = 0; number < options.frames; ++number) {
        const double seconds = sequence_frame_seconds(options.seconds, options.fps, number);
        frames.push_back({(folder / sequence_file_name(options.program->name, number)).string(),
                          effect_time_at_seconds(seconds, speed_factor)});
    }
    return frames;
}

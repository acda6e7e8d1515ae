#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/offscreen/offscreen.h"

// What becomes of each drawn frame. `prepare` runs on the worker threads,
// several frames at once (compressing a picture, converting its colours);
// `deliver` then takes the prepared bytes on one thread at a time, in frame
// order (handing them to an encoder that needs its frames in order).
struct FrameStages {
    std::function<std::vector<uint8_t>(const offscreen::Frame& frame, int number)> prepare;
    std::function<void(std::vector<uint8_t>& prepared, int number)> deliver;
};

// Draws the frames at `effect_times` on the calling thread, which holds the
// OpenGL context, while `workers` threads prepare and deliver the frames
// drawn before, so drawing and encoding share every core. A few frames are
// in flight at once, so memory stays bounded however long the run. Returns
// when every frame is delivered; when a stage throws, stops the others and
// rethrows the first failure.
void run_frame_pipeline(offscreen::EffectRenderer& renderer, const std::vector<float>& effect_times,
                        const FrameStages& stages, int workers);

// One worker for each core.
int worker_count();

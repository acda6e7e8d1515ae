#pragma once

#include <string>
#include <vector>

#include "tools/render/render_options.h"

// One picture to draw and where it goes.
struct PlannedFrame {
    std::string path;
    float effect_time;
};

// "swirl-00042.png": five digits, so the files sort in frame order and a
// video encoder's numbered-input pattern (PROGRAM-%05d.png) finds them.
std::string sequence_file_name(const std::string& program, int number);

// Wall-clock seconds shown by frame `number` of a sequence that starts at
// `start` and runs at `fps` frames per second.
double sequence_frame_seconds(double start, double fps, int number);

// Every picture the options ask for, in the order they are drawn: the one
// --out file, or the numbered files of a sequence in its folder.
std::vector<PlannedFrame> plan_frames(const RenderOptions& options);

#include "savers/frame_cap.h"

#include <algorithm>

FrameCap start_frame_cap(double max_fps, double ceiling_fps, double now) {
    double fps = max_fps > 0 ? max_fps : ceiling_fps;
    if (ceiling_fps > 0) fps = std::min(fps, ceiling_fps);
    return {fps > 0 ? 1.0 / fps : 0.0, now};
}

double next_frame_turn(FrameCap& cap, double now) {
    cap.next_turn = std::max(cap.next_turn + cap.interval_seconds, now);
    return cap.next_turn;
}

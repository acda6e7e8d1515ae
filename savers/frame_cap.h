#pragma once

// The arithmetic of a saver's frame cap: the earliest time each frame may
// start, so that no more than a given number of frames a second are drawn.
// Times are seconds on one monotonic clock, whichever the caller reads; the
// cap itself never reads a clock, so that its rules are the same for every
// loop that waits on it.
struct FrameCap {
    double interval_seconds;  // 0: no cap, every frame may start at once
    double next_turn;         // the earliest start of the next frame
};

// At most max_fps frames a second, and at most ceiling_fps where that is
// above 0, whichever is fewer; neither above 0 is no cap. The first frame's
// turn is now.
FrameCap start_frame_cap(double max_fps, double ceiling_fps, double now);

// After a frame has started (its turn has come): the turn of the next one,
// an interval after the turn before rather than after the moment the frame
// started, so that frames that wake a little late (the compositor's frame
// callbacks, a loaded machine) still come at the cap's own rate on average
// and never above it. A turn already past at now starts the count again
// from now rather than hurrying the frames that follow.
double next_frame_turn(FrameCap& cap, double now);

#pragma once

// The pace of a hack's frames over X11: never more than 60 a second,
// whatever the swap does, nor more than its own cap when it has one, with an
// extra pause after every frame when asked. Every wait ends early on a
// signal, so that a stop request is seen at once.
#include "savers/frame_cap.h"

struct FramePace {
    double extra_pause_seconds;
    FrameCap cap;  // on CLOCK_MONOTONIC
};

// max_fps 0 is the hack's own 60 a second; above 60 is 60 all the same.
FramePace start_frame_pace(long extra_pause_microseconds, double max_fps);

// After each swap: waits until both the extra pause has passed and the
// cap's next turn has come, whichever is later. A frame that comes late
// starts the count again from now rather than hurrying the next ones.
void wait_for_next_frame(FramePace& pace);

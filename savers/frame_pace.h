#pragma once

// The pace of a saver's frames: never more than 60 a second, whatever the
// swap does, with an extra pause after every frame when asked. Every wait
// ends early on a signal, so that a stop request is seen at once.
#include <time.h>

struct FramePace {
    long extra_pause_ns;
    timespec next_turn;  // CLOCK_MONOTONIC
};

FramePace start_frame_pace(long extra_pause_microseconds);

// After each swap: the extra pause, then a wait until a sixtieth of a
// second has passed since the previous frame's turn. A frame that comes
// late starts the count again from now rather than hurrying the next ones.
void wait_for_next_frame(FramePace& pace);

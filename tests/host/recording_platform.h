#pragma once

// A stand-in for the platform layer that records every call the host makes,
// in order, with the arguments that matter, and answers from a script.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "host/platform.h"

struct ProcessExit {
    unsigned code;
};

struct RecordingPlatform {
    std::vector<std::string> calls;

    // Script.
    std::deque<SHORT> key_states;     // one per poll; 0 once empty
    LONGLONG counter = 1000;          // next counter reading
    LONGLONG counter_step = 0;        // added after each reading
    LONGLONG frequency = 1000;
    RECT window_rect = {0, 0, 1024, 768};
    RECT window_rect_after_first_read = {0, 0, 1024, 768};
    // What the Linux layer would have heard of the window's size before each
    // frame, one per frame; once empty, the size is left as it is.
    std::deque<RECT> sizes_before_frames;
    std::string missing_entry_point;  // looked up as null

    // What the host was given, for the test to refer to.
    static constexpr GLuint program = 3;
    static constexpr GLuint fragment_shader = 7;
    static constexpr int pixel_format = 5;
};

// The one recorder the platform functions write to; reset by each test.
RecordingPlatform& recorder();
void reset_recorder();

std::string describe(const PIXELFORMATDESCRIPTOR& request);

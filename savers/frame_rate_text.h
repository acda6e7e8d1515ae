#pragma once

// The frame rate over the last second, written over each finished frame in
// the top left corner of an X window with the server's built-in font.
#include <X11/Xlib.h>

#include <chrono>

struct FrameRateText {
    GC gc = nullptr;
    std::chrono::steady_clock::time_point since;
    int frames = 0;
    char text[32] = "";
};

void draw_frame_rate(Display* display, Window window, FrameRateText& rate);

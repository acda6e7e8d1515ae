#pragma once

#include <cstdio>
#include <string>

// "[##########..........]  30/60 frames": the bar is `bar_width` cells wide
// and the count keeps its width as it grows, so each redraw covers the last.
std::string progress_line(int done, int total, int bar_width);

// Redraws the progress line on one terminal line while a sequence is
// written. When not shown (standard error is a file or a pipe), it prints
// nothing at all, so logs stay clean.
class ProgressBar {
public:
    ProgressBar(std::FILE* out, int total, bool shown);
    ~ProgressBar();  // ends the line, so a following error starts on its own
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void frame_done();

private:
    void draw();

    std::FILE* out_;
    int total_;
    int done_ = 0;
    bool shown_;
};

#include "savers/frame_rate_text.h"

#include <cstdio>
#include <cstring>

void draw_frame_rate(Display* display, Window window, FrameRateText& rate) {
    const auto now = std::chrono::steady_clock::now();
    if (!rate.gc) {
        rate.gc = XCreateGC(display, window, 0, nullptr);
        XSetForeground(display, rate.gc, WhitePixel(display, DefaultScreen(display)));
        rate.since = now;
    }
    ++rate.frames;
    const double seconds = std::chrono::duration<double>(now - rate.since).count();
    if (seconds >= 1.0) {
        std::snprintf(rate.text, sizeof rate.text, "%.1f fps", rate.frames / seconds);
        rate.frames = 0;
        rate.since = now;
    }
    XDrawString(display, window, rate.gc, 8, 16, rate.text,
                static_cast<int>(std::strlen(rate.text)));
}

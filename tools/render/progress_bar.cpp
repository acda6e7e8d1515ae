#include "tools/render/progress_bar.h"

namespace {
constexpr int bar_cells = 40;
}

std::string progress_line(int done, int total, int bar_width) {
    const int filled =
        total > 0 ? static_cast<int>(static_cast<long long>(done) * bar_width / total) : bar_width;
    std::string line = "[" + std::string(static_cast<size_t>(filled), '#') +
                       std::string(static_cast<size_t>(bar_width - filled), '.') + "] ";
    const std::string count = std::to_string(done);
    const std::string of = std::to_string(total);
    if (count.size() < of.size()) line += std::string(of.size() - count.size(), ' ');
    return line + count + "/" + of + " frames";
}

ProgressBar::ProgressBar(std::FILE* out, int total, bool shown)
    : out_(out), total_(total), shown_(shown) {
    draw();
}

ProgressBar::~ProgressBar() {
    if (!shown_) return;
    std::fputc('\n', out_);
    std::fflush(out_);
}

void ProgressBar::frame_done() {
    ++done_;
    draw();
}

void ProgressBar::draw() {
    if (!shown_) return;
    std::fprintf(out_, "\r%s", progress_line(done_, total_, bar_cells).c_str());
    std::fflush(out_);
}

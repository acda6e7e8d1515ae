// Checks a screenshot of a running program.
//
//   screenshot_check KIND SHOT.png SECONDS
//
// KIND test-picture: the test picture, red x/b, green y/c and blue 1 once
// time has moved, over the whole screen.
// KIND white: every pixel white, as a program whose text failed to build
// shows.
// KIND a program's name: its effect at some effect time that the program can
// have reached within SECONDS of running. The best match is searched for,
// then the whole frame must agree with the CPU model.
//
// Exit code 0 when the screenshot passes, 1 when it does not, 2 on bad input.
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/catalogue/program_catalogue.h"

namespace {

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top-down, as the screen shows them

    // Window coordinates: origin at the lower-left corner.
    const uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
    }
};

bool read_png(const char* path, Screenshot& shot) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return false;
    image.format = PNG_FORMAT_RGBA;
    shot.width = static_cast<int>(image.width);
    shot.height = static_cast<int>(image.height);
    shot.rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, shot.rgba.data(), 0, nullptr) != 0;
}

bool close(const uint8_t* got, const uint8_t* want, int tolerance) {
    for (int channel = 0; channel < 3; ++channel)
        if (std::abs(got[channel] - want[channel]) > tolerance) return false;
    return true;
}

uint8_t unorm8(float value) { return static_cast<uint8_t>(std::lround(value * 255.0f)); }

int check_test_picture(const Screenshot& shot) {
    const int w = shot.width, h = shot.height;
    const int xs[] = {0, 1, w / 4, w / 2, w - 2, w - 1};
    const int ys[] = {0, 1, h / 3, h / 2, h - 2, h - 1};
    int failures = 0;
    for (int y : ys)
        for (int x : xs) {
            const uint8_t want[3] = {unorm8((x + 0.5f) / w), unorm8((y + 0.5f) / h), 255};
            const uint8_t* got = shot.at(x, y);
            if (!close(got, want, 2)) {
                std::printf("pixel (%d, %d): got %d %d %d, want %d %d %d\n", x, y, got[0], got[1],
                            got[2], want[0], want[1], want[2]);
                ++failures;
            }
        }
    std::printf("test picture %dx%d: %d of %zu pixels differ\n", w, h, failures,
                std::size(xs) * std::size(ys));
    return failures == 0 ? 0 : 1;
}

int check_white(const Screenshot& shot) {
    const uint8_t white[3] = {255, 255, 255};
    size_t other = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (!close(shot.at(x, y), white, 0)) ++other;
    std::printf("white %dx%d: %zu pixels are not white\n", shot.width, shot.height, other);
    return other == 0 ? 0 : 1;
}

// Share of the given pixels whose colour matches the model at effect time a.
double agreement(const Screenshot& shot, const ProgramEntry& program, float a,
                 const std::vector<std::pair<int, int>>& pixels) {
    const float b = static_cast<float>(shot.width), c = static_cast<float>(shot.height);
    size_t agreeing = 0;
    for (const auto& [x, y] : pixels) {
        const effect_model::Pixel pixel = effect_model::evaluate(program.model, x + 0.5f,
                                                                 y + 0.5f, a, b, c);
        uint8_t want[4];
        effect_model::to_rgba8(pixel.written, want);
        if (close(shot.at(x, y), want, 3)) ++agreeing;
    }
    return static_cast<double>(agreeing) / static_cast<double>(pixels.size());
}

int check_program(const Screenshot& shot, const ProgramEntry& program, double seconds) {
    std::vector<std::pair<int, int>> sample, wide_sample, every;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            every.emplace_back(x, y);
            if ((x * 7919 + y * 104729) % 2503 == 0) sample.emplace_back(x, y);
            if ((x * 7919 + y * 104729) % 97 == 0) wide_sample.emplace_back(x, y);
        }

    // The checker moves by whole pixels for every 1/8 unit of effect time, so
    // the search steps finer than that, then refines around the best step.
    const double last = seconds * program.record->speed_factor;
    float best_a = 0.0f;
    double best = -1.0;
    for (double a = 0.0; a <= last; a += 1.0 / 64) {
        const double share = agreement(shot, program, static_cast<float>(a), sample);
        if (share > best) best = share, best_a = static_cast<float>(a);
    }
    // Pixels near a colour step tell close times apart: around the best
    // step, a wider sample settles the time, then its last digits.
    const std::pair<double, double> refinements[] = {{1.0 / 64, 1.0 / 2048},
                                                     {1.0 / 2048, 1.0 / 65536}};
    best = agreement(shot, program, best_a, wide_sample);
    for (const auto& [reach, step] : refinements) {
        const float centre = best_a;
        for (double a = centre - reach; a <= centre + reach; a += step) {
            if (a < 0) continue;
            const double share = agreement(shot, program, static_cast<float>(a), wide_sample);
            if (share > best) best = share, best_a = static_cast<float>(a);
        }
    }
    const double whole = agreement(shot, program, best_a, every);
    std::printf("%s %dx%d: best effect time %.4f within %.1f s; %.3f%% of all pixels agree\n",
                program.name, shot.width, shot.height, best_a, seconds, whole * 100.0);
    return whole >= 0.999 ? 0 : 1;
}

int usage() {
    std::fprintf(stderr, "usage: screenshot_check test-picture|white|PROGRAM SHOT.png SECONDS\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return usage();
    const std::string kind = argv[1];
    Screenshot shot;
    if (!read_png(argv[2], shot)) {
        std::fprintf(stderr, "screenshot_check: cannot read %s\n", argv[2]);
        return 2;
    }
    if (kind == "test-picture") return check_test_picture(shot);
    if (kind == "white") return check_white(shot);
    const ProgramEntry* program = find_program(kind);
    if (!program) {
        std::fprintf(stderr, "screenshot_check: no program %s (%s)\n", argv[1],
                     program_names().c_str());
        return 2;
    }
    return check_program(shot, *program, std::atof(argv[3]));
}

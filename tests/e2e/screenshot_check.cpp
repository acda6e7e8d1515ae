// Checks a screenshot of a running program.
//
//   screenshot_check KIND SHOT.png SECONDS [--corner-text WxH]
//   screenshot_check PROGRAM SHOT.png --effect-time A
//
// KIND test-picture: the test picture, red x/b, green y/c and blue 1 once
// time has moved, over the whole screen.
// KIND white: every pixel white, as a program whose text failed to build
// shows.
// KIND a program's name: its effect at some effect time that the program can
// have reached within SECONDS of running. The best match is searched for,
// then at least 99.9% of the frame's pixels must lie within 3 levels of the
// CPU model in each channel: a screenshot's effect time is fitted, not known.
// With --effect-time the effect time is known instead, as a still drawn at
// a given time shows: at least 99.9% of the pixels must lie within 3 levels
// of the model at exactly A, and up to A = 100 every pixel further off must
// lie next to an index step, where the last bits of the driver's sin and cos
// may tip the index either way (the rule of the GPU agreement tests).
// With --corner-text, white text on a black box must also be drawn over the
// picture within the top-left WxH corner: at least 20 pixels there are white
// and at least 20 black where the model is not, and all of the pixels there
// that differ from the model but the odd pixel the driver rounds the other
// way are one or the other. The share of pixels that must agree with the
// model is then taken outside that corner.
//
// Exit code 0 when the screenshot passes, 1 when it does not, 2 on bad input.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/model_comparison.h"
#include "tests/support/png_reading.h"
#include "tools/program_index/program_index.h"

namespace {

constexpr int screenshot_tolerance = 3;  // levels of 255
constexpr double required_share = 0.999;

// Window coordinates: origin at the lower-left corner.
const uint8_t* at(const RgbPicture& shot, int x, int y) { return shot.view().at(x, y); }

bool close(const uint8_t* got, const uint8_t* want, int tolerance) {
    for (int channel = 0; channel < 3; ++channel)
        if (std::abs(got[channel] - want[channel]) > tolerance) return false;
    return true;
}

uint8_t unorm8(float value) { return static_cast<uint8_t>(std::lround(value * 255.0f)); }

int check_test_picture(const RgbPicture& shot) {
    const int w = shot.width, h = shot.height;
    const int xs[] = {0, 1, w / 4, w / 2, w - 2, w - 1};
    const int ys[] = {0, 1, h / 3, h / 2, h - 2, h - 1};
    int failures = 0;
    for (int y : ys)
        for (int x : xs) {
            const uint8_t want[3] = {unorm8((x + 0.5f) / w), unorm8((y + 0.5f) / h), 255};
            const uint8_t* got = at(shot, x, y);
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

int check_white(const RgbPicture& shot) {
    const uint8_t white[3] = {255, 255, 255};
    size_t other = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (!close(at(shot, x, y), white, 0)) ++other;
    std::printf("white %dx%d: %zu pixels are not white\n", shot.width, shot.height, other);
    return other == 0 ? 0 : 1;
}

// Share of the given pixels whose colour matches the model at effect time a.
double agreement(const RgbPicture& shot, const ProgramEntry& program, float a,
                 const std::vector<std::pair<int, int>>& pixels) {
    size_t agreeing = 0;
    for (const auto& [x, y] : pixels)
        agreeing += matches_model(shot.view(), program.model, a, x, y, screenshot_tolerance);
    return static_cast<double>(agreeing) / static_cast<double>(pixels.size());
}

struct Box {
    int width = 0;
    int height = 0;
};

// Window coordinates, as everywhere here.
bool in_corner(const RgbPicture& shot, int x, int y, Box corner) {
    return x < corner.width && y >= shot.height - corner.height;
}
bool in_corner(const RgbPicture& shot, const ComparedPixel& pixel, Box corner) {
    return in_corner(shot, pixel.column, pixel.row, corner);
}

// Text written over the picture on a box in the top-left corner: the pixels
// there that differ from the model are the text's and the box's, so there
// are some of each and all are white or black.
bool shows_corner_text(const RgbPicture& shot, const ModelComparison& comparison, Box corner) {
    const uint8_t white[3] = {255, 255, 255}, black[3] = {0, 0, 0};
    int text = 0, box = 0, other = 0;
    for (const ComparedPixel& pixel : comparison.outside) {
        if (!in_corner(shot, pixel, corner)) continue;
        if (close(pixel.shown, white, 0))
            ++text;
        else if (close(pixel.shown, black, 0))
            ++box;
        else
            ++other;
    }
    std::printf("corner %dx%d: %d white and %d black pixels differ from the model, %d others\n",
                corner.width, corner.height, text, box, other);
    // The driver disagrees with the model on about one pixel in 3000, so a
    // corner of this size may hold one or two such pixels.
    constexpr int fewest_pixels = 20;
    constexpr int most_other_pixels = 3;
    return text >= fewest_pixels && box >= fewest_pixels && other <= most_other_pixels;
}

// The share of the pixels outside the corner that agree with the model.
double share_within_beyond(const RgbPicture& shot, const ModelComparison& comparison,
                           Box corner) {
    long long outside = 0;
    for (const ComparedPixel& pixel : comparison.outside)
        outside += !in_corner(shot, pixel, corner);
    const long long compared =
        comparison.compared - static_cast<long long>(corner.width) * corner.height;
    return compared > 0 ? 1.0 - static_cast<double>(outside) / static_cast<double>(compared) : 0.0;
}

int check_program(const RgbPicture& shot, const ProgramEntry& program, double seconds,
                  Box corner_text) {
    // A spread sample of about one pixel in 2503, but at least some 300 pixels
    // in a small picture, so that the search can tell close times apart; and a
    // wider one of about one pixel in 97, but at least some 3000 pixels, to
    // settle the time around the best step.
    // Text over the picture in the corner tells nothing of the time.
    const int spacing = std::max(1, std::min(2503, shot.width * shot.height / 300));
    const int wide_spacing = std::max(1, std::min(97, shot.width * shot.height / 3000));
    std::vector<std::pair<int, int>> sample, wide_sample;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            if (in_corner(shot, x, y, corner_text)) continue;
            if ((x * 7919 + y * 104729) % spacing == 0) sample.emplace_back(x, y);
            if ((x * 7919 + y * 104729) % wide_spacing == 0) wide_sample.emplace_back(x, y);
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
    const ModelComparison whole =
        compare_with_model(shot.view(), program.model, best_a, screenshot_tolerance);
    const double share = share_within_beyond(shot, whole, corner_text);
    std::printf("%s %dx%d: best effect time %.4f within %.1f s; %.3f%% of all pixels%s within "
                "%d/255 (%.3f%% exactly equal)\n",
                program.name, shot.width, shot.height, best_a, seconds, share * 100.0,
                corner_text.width ? " beyond the corner" : "", screenshot_tolerance,
                whole.exact_share() * 100.0);
    const bool text_shown = !corner_text.width || shows_corner_text(shot, whole, corner_text);
    return share >= required_share && text_shown ? 0 : 1;
}

// The rule of the GPU agreement tests: beyond a = 100 the displaced
// position keeps too few fractional bits for the driver's and the model's
// rounding to stay next to the steps.
constexpr float largest_step_rule_time = 100.0f;
constexpr float largest_index_step_distance = 0.1f;

int check_at_effect_time(const RgbPicture& shot, const ProgramEntry& program, float a) {
    const ModelComparison whole =
        compare_with_model(shot.view(), program.model, a, screenshot_tolerance);
    std::printf("%s %dx%d at effect time %g: %.3f%% of all pixels within %d/255 (%.3f%% exactly "
                "equal); %zu further off, the furthest %g from an index step\n",
                program.name, shot.width, shot.height, a, whole.share_within() * 100.0,
                screenshot_tolerance, whole.exact_share() * 100.0, whole.outside.size(),
                whole.largest_index_step_distance());
    const bool near_steps = a > largest_step_rule_time ||
                            whole.largest_index_step_distance() <= largest_index_step_distance;
    const bool passes = whole.share_within() >= required_share && near_steps;
    if (!passes) describe_outside(std::cout, whole, 12);
    return passes ? 0 : 1;
}

int usage() {
    std::fprintf(stderr,
                 "usage: screenshot_check test-picture|white|PROGRAM SHOT.png SECONDS "
                 "[--corner-text WxH]\n"
                 "       screenshot_check PROGRAM SHOT.png --effect-time A\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Box corner_text;
    const bool known_time = argc == 5 && std::string(argv[3]) == "--effect-time";
    if (known_time) {
        // checked below, with the program
    } else if (argc == 6 && std::string(argv[4]) == "--corner-text") {
        char end = 0;
        if (std::sscanf(argv[5], "%dx%d%c", &corner_text.width, &corner_text.height, &end) != 2 ||
            corner_text.width <= 0 || corner_text.height <= 0)
            return usage();
    } else if (argc != 4) {
        return usage();
    }
    const std::string kind = argv[1];
    RgbPicture shot;
    try {
        shot = read_png(argv[2]);
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "screenshot_check: %s\n", error.what());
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
    if (known_time) return check_at_effect_time(shot, *program, std::strtof(argv[4], nullptr));
    return check_program(shot, *program, std::atof(argv[3]), corner_text);
}

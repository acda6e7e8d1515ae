// Checks a screenshot of a running program.
//
//   screenshot_check KIND SHOT.png SECONDS [--corner-text WxH]
//   screenshot_check PROGRAM SHOT.png --effect-time A
//   screenshot_check PROGRAM SHOT.png --effect-time-between A0 A1
//   screenshot_check PROGRAM SHOT.png SECONDS --scaled-from WxH
//   screenshot_check PROGRAM SHOT.png SECONDS --part-of WxH X,Y,FACTOR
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
// With --effect-time-between, the effect time is one of the single-precision
// numbers from A0 to A1 (at most 4096 of them), as a clock that has run
// on from a known time shows when its time has few fractional bits left:
// the one at which a sample of the pixels comes closest to the model is
// held against the whole picture as with --effect-time.
// With --corner-text, white text on a black box must also be drawn over the
// picture within the top-left WxH corner: at least 20 pixels there are white
// and at least 20 black where the model is not, and all of the pixels there
// that differ from the model but the odd pixel the driver rounds the other
// way are one or the other. The share of pixels that must agree with the
// model is then taken outside that corner.
// With --scaled-from, the program drew a WxH picture that the compositor
// scaled down onto the output, as on an output at a fractional scale: the
// picture fills the output from its top-left corner at the one factor that
// fits it in, and the columns or rows it leaves over (the last column of a
// 1024x768 output at scale 1.5, which shows a 682x512 surface as 1023x768)
// are left out. Each covered pixel is held against the model at WxH over the
// pixels the compositor's filter may have mixed into it: each channel must
// lie within 3 levels of the range the model's colours take there, which any
// weighted mean of them does, whatever the filter. The effect time is fitted
// the same way as above; at least 99.5% of the covered pixels must agree,
// and along each edge of the covered area (the top and bottom rows, the first
// and last covered columns) at most 1% of the pixels where the model is
// bright may be black, so that no black band (the border of a picture drawn
// too small) runs along any edge.
// With --part-of, the shot shows part of a WxH picture drawn smaller by
// FACTOR (shot pixels per drawn pixel), the shot's top-left corner at the
// drawn picture's (X, Y), in its pixels from its top-left corner: as the
// overview's workspace previews show a monitor's picture, cut at the top
// where the top bar lies. Each shot pixel must show the drawn picture's
// pixel under its centre, as a picture drawn smaller by taking its own
// pixels does, within 3 levels, on at least 99.9% of the covered pixels;
// the effect time is fitted and the edges checked as with --scaled-from.
//
// Exit code 0 when the screenshot passes, 1 when it does not, 2 on bad input.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/model_comparison.h"
#include "tests/support/model_picture.h"
#include "tests/support/png_reading.h"
#include "tools/program_index/program_index.h"

namespace {

constexpr int screenshot_tolerance = 3;  // levels of 255
constexpr double required_share = 0.999;
// Scaled down by the compositor, whose filter and sample positions the check
// allows for rather than models, a few more pixels stray: the real picture
// agrees on 99.9% to 100%, another program's effect on about a fifth.
constexpr double required_scaled_share = 0.995;
// Along an edge, the share of the pixels where the model is bright that may
// be black: a band of the desktop's black makes it nearly all.
constexpr double most_black_share_on_edge = 0.01;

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

// A picture drawn at from_width x from_height that the compositor scaled by
// `factor` onto the output, from the output's top-left corner; inactive when
// the program drew at the output's own size.
struct Scaling {
    int from_width = 0;
    int from_height = 0;
    double factor = 1.0;      // output pixels per drawn pixel
    double from_x = 0.0;      // the drawn picture's point at the output's corner
    double from_y = 0.0;
    bool nearest = false;     // each output pixel shows the drawn pixel under its centre
    int covered_width = 0;    // output columns the picture covers, from the left
    int covered_height = 0;   // output rows it covers, from the top

    bool active() const { return from_width > 0; }
};

Scaling scaling_onto(const RgbPicture& shot, int from_width, int from_height) {
    Scaling scaling{from_width, from_height};
    scaling.factor = std::min(static_cast<double>(shot.width) / from_width,
                              static_cast<double>(shot.height) / from_height);
    // The compositor rounds the shown size down to whole pixels.
    constexpr double rounding_slack = 1e-9;
    scaling.covered_width = std::min(
        shot.width, static_cast<int>(std::floor(from_width * scaling.factor + rounding_slack)));
    scaling.covered_height = std::min(
        shot.height, static_cast<int>(std::floor(from_height * scaling.factor + rounding_slack)));
    return scaling;
}

Scaling part_of(const RgbPicture& shot, int from_width, int from_height, double x, double y,
                double factor) {
    Scaling scaling{from_width, from_height, factor, x, y, true};
    scaling.covered_width =
        std::min(shot.width, static_cast<int>(std::floor((from_width - x) * factor)));
    scaling.covered_height =
        std::min(shot.height, static_cast<int>(std::floor((from_height - y) * factor)));
    return scaling;
}

// Along one axis, the drawn pixels the compositor's filter may have mixed
// into output pixel `index`: those that overlap the output pixel's area
// widened by one drawn pixel on each side, so that wherever inside the
// output pixel the compositor samples, a filter reaching one drawn pixel
// around the sample (bilinear, or averaging over the output pixel) takes
// nothing from further away. (Measured with the output at scale 1.5: the
// compositor samples half an output pixel above the centre, so a footprint
// around the centre alone would not do.) `beyond` is set where the widened
// area runs past the picture's edge, whose outside the filter mixes in.
// The search for the effect time, which compares a sample at many times,
// takes only the drawn pixels under the output pixel itself (widening 0):
// fewer to compute, and still agreeing best at the right time.
struct Footprint {
    int first = 0;
    int last = 0;
    bool beyond = false;
};

Footprint footprint(int index, double factor, double from, int drawn_size, double widening,
                    bool nearest) {
    if (nearest) {
        const int under_centre = static_cast<int>(std::floor(from + (index + 0.5) / factor));
        const int clamped = std::clamp(under_centre, 0, drawn_size - 1);
        return {clamped, clamped, clamped != under_centre};
    }
    const double start = from + index / factor - widening,
                 end = from + (index + 1) / factor + widening;
    Footprint footprint{static_cast<int>(std::floor(start)),
                        static_cast<int>(std::ceil(end)) - 1};
    footprint.beyond = footprint.first < 0 || footprint.last > drawn_size - 1;
    footprint.first = std::max(0, footprint.first);
    footprint.last = std::min(drawn_size - 1, footprint.last);
    return footprint;
}

enum class Agreement { agrees, differs, undefined };

// The range each channel of the model's colours takes over the footprint of
// the output pixel at column x, row t (top-down). model_colour(column,
// row_from_top, rgb) gives the model's colour of one drawn pixel and false
// where it is undefined. Where the footprint runs past the picture's edge,
// what lies beyond (the desktop's black) counts as one more colour.
struct Range {
    int lowest[3] = {255, 255, 255};
    int highest[3] = {0, 0, 0};
    bool any = false;

    void add(const uint8_t* rgb) {
        any = true;
        for (int channel = 0; channel < 3; ++channel) {
            lowest[channel] = std::min<int>(lowest[channel], rgb[channel]);
            highest[channel] = std::max<int>(highest[channel], rgb[channel]);
        }
    }
};

template <typename ModelColour>
Range footprint_range(const Scaling& scaling, int x, int t, ModelColour model_colour,
                      bool with_beyond, double widening = 1.0) {
    const Footprint columns =
        footprint(x, scaling.factor, scaling.from_x, scaling.from_width, widening, scaling.nearest);
    const Footprint rows =
        footprint(t, scaling.factor, scaling.from_y, scaling.from_height, widening,
                  scaling.nearest);
    Range range;
    for (int row = rows.first; row <= rows.last; ++row)
        for (int column = columns.first; column <= columns.last; ++column) {
            uint8_t rgb[3];
            if (model_colour(column, row, rgb)) range.add(rgb);
        }
    const uint8_t black[3] = {0, 0, 0};
    if (with_beyond && range.any && (columns.beyond || rows.beyond)) range.add(black);
    return range;
}

// Whether the colour shown lies, channel by channel, within the tolerance of
// the model's range over its footprint, as any weighted mean of the model's
// colours there does, whatever the compositor's filter.
template <typename ModelColour>
Agreement agrees_scaled(const RgbPicture& shot, const Scaling& scaling, int x, int t,
                        ModelColour model_colour, double widening = 1.0) {
    const Range range = footprint_range(scaling, x, t, model_colour, true, widening);
    if (!range.any) return Agreement::undefined;
    const uint8_t* shown = shot.pixel(x, t);
    for (int channel = 0; channel < 3; ++channel)
        if (shown[channel] < range.lowest[channel] - screenshot_tolerance ||
            shown[channel] > range.highest[channel] + screenshot_tolerance)
            return Agreement::differs;
    return Agreement::agrees;
}

// The model's colour of one drawn pixel of the scaled picture, computed on
// its own, as the search for the effect time asks for few.
auto evaluated_colour(const ProgramEntry& program, float a, const Scaling& scaling) {
    return [&program, a, &scaling](int column, int row_from_top, uint8_t rgb[3]) {
        const effect_model::Pixel modelled = effect_model::evaluate(
            program.model, static_cast<float>(column) + 0.5f,
            static_cast<float>(scaling.from_height - 1 - row_from_top) + 0.5f, a,
            static_cast<float>(scaling.from_width), static_cast<float>(scaling.from_height));
        uint8_t rgba[4];
        effect_model::to_rgba8(modelled.written, rgba);
        std::copy_n(rgba, 3, rgb);
        return modelled.p != 0.0f;
    };
}

// Share of the given pixels whose colour matches the model at effect time a,
// directly or, with an active scaling, over each pixel's footprint.
double agreement(const RgbPicture& shot, const ProgramEntry& program, float a,
                 const std::vector<std::pair<int, int>>& pixels, const Scaling& scaling) {
    size_t agreeing = 0;
    for (const auto& [x, y] : pixels)
        agreeing += scaling.active()
                        ? agrees_scaled(shot, scaling, x, shot.height - 1 - y,
                                        evaluated_colour(program, a, scaling),
                                        0.0) != Agreement::differs
                        : matches_model(shot.view(), program.model, a, x, y, screenshot_tolerance);
    return static_cast<double>(agreeing) / static_cast<double>(pixels.size());
}

// Levels up to which a pixel's difference from the model counts towards the
// closeness below: a pixel across an index step differs by far more, and
// should weigh no more than a handful of pixels a few levels off.
constexpr int closeness_cap = 8;

// How close the given pixels come to the model at effect time a, from 0 to 1
// (every pixel exact). Drawn at the output's size, each pixel's difference
// counts up to the cap: as the time moves off the right one, the smooth
// parts of the picture drift a level or two at every pixel long before many
// pixels cross the tolerance, so close times are told apart more surely
// than by the share within the tolerance. Scaled, the share that agrees.
double closeness(const RgbPicture& shot, const ProgramEntry& program, float a,
                 const std::vector<std::pair<int, int>>& pixels, const Scaling& scaling) {
    if (scaling.active()) return agreement(shot, program, a, pixels, scaling);
    long long off = 0;
    for (const auto& [x, y] : pixels)
        off += std::min(closeness_cap, difference_from_model(shot.view(), program.model, a, x, y));
    return 1.0 - static_cast<double>(off) /
                     (static_cast<double>(pixels.size()) * static_cast<double>(closeness_cap));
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

// A coarse step at which this share of the small sample agrees is worth
// settling and holding against the whole picture: at the right time nearly
// all of it does, even half a step away, and at another time or in another
// picture a small part.
constexpr double promising_share = 0.9;

// The effect time within `seconds` of running at which the picture passes
// (`passes(a)`), or else the one at which it agrees best with the model,
// directly or over each pixel's footprint.
//
// The effect clock runs on wall-clock time, so the time a screenshot shows
// lies a little below the latest the program can have reached: the search
// walks down from there in coarse steps and settles each promising step
// at once, so that a passing picture is found after a few steps. Only a
// picture that never passes is searched through.
template <typename Passes>
float fitted_effect_time(const RgbPicture& shot, const ProgramEntry& program, double seconds,
                         Box corner_text, const Scaling& scaling, Passes passes) {
    // A spread sample of about one pixel in 2503, but at least some 300 pixels
    // in a small picture, for the coarse steps; and a wider one of about one
    // pixel in 97, but at least some 3000 pixels, to settle the time around
    // a step.
    // Text over the picture in the corner tells nothing of the time.
    const int spacing = std::max(1, std::min(2503, shot.width * shot.height / 300));
    const int wide_spacing = std::max(1, std::min(97, shot.width * shot.height / 3000));
    std::vector<std::pair<int, int>> sample, wide_sample;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            if (in_corner(shot, x, y, corner_text)) continue;
            // Output pixels the scaled picture leaves over show none of it.
            if (scaling.active() &&
                (x >= scaling.covered_width || shot.height - 1 - y >= scaling.covered_height))
                continue;
            if ((x * 7919 + y * 104729) % spacing == 0) sample.emplace_back(x, y);
            if ((x * 7919 + y * 104729) % wide_spacing == 0) wide_sample.emplace_back(x, y);
        }

    // Around a coarse step, the wider sample settles the time, then its last
    // digits.
    const auto settled = [&](float coarse_a) {
        const std::pair<double, double> refinements[] = {{1.0 / 64, 1.0 / 2048},
                                                         {1.0 / 2048, 1.0 / 65536}};
        float best_a = coarse_a;
        double best = closeness(shot, program, best_a, wide_sample, scaling);
        for (const auto& [reach, step] : refinements) {
            const float centre = best_a;
            for (double a = centre - reach; a <= centre + reach; a += step) {
                if (a < 0) continue;
                const double close = closeness(shot, program, static_cast<float>(a), wide_sample,
                                               scaling);
                if (close > best) best = close, best_a = static_cast<float>(a);
            }
        }
        return best_a;
    };

    // The checker moves by whole pixels for every 1/8 unit of effect time, so
    // the coarse steps are finer than that.
    constexpr double coarse_steps_per_unit = 64;
    const auto last_step =
        static_cast<long long>(seconds * program.record->speed_factor * coarse_steps_per_unit);
    float best_a = 0.0f;
    double best = -1.0;
    for (long long step = last_step; step >= 0; --step) {
        const auto a = static_cast<float>(static_cast<double>(step) / coarse_steps_per_unit);
        const double share = agreement(shot, program, a, sample, scaling);
        if (share > best) best = share, best_a = a;
        if (share < promising_share) continue;
        const float settled_a = settled(a);
        if (passes(settled_a)) return settled_a;
    }
    return settled(best_a);
}

int check_program(const RgbPicture& shot, const ProgramEntry& program, double seconds,
                  Box corner_text) {
    // The search holds the time it settles on against the whole picture;
    // that comparison is the one reported, unless it ended on another time.
    ModelComparison whole;
    float compared_a = -1.0f;
    const auto compared_at = [&](float a) -> const ModelComparison& {
        if (a != compared_a)
            whole = compare_with_model(shot.view(), program.model, a, screenshot_tolerance);
        compared_a = a;
        return whole;
    };
    const float best_a =
        fitted_effect_time(shot, program, seconds, corner_text, Scaling{}, [&](float a) {
            return share_within_beyond(shot, compared_at(a), corner_text) >= required_share;
        });
    compared_at(best_a);
    const double share = share_within_beyond(shot, whole, corner_text);
    std::printf("%s %dx%d: best effect time %.4f within %.1f s; %.3f%% of all pixels%s within "
                "%d/255 (%.3f%% exactly equal)\n",
                program.name, shot.width, shot.height, best_a, seconds, share * 100.0,
                corner_text.width ? " beyond the corner" : "", screenshot_tolerance,
                whole.exact_share() * 100.0);
    const bool text_shown = !corner_text.width || shows_corner_text(shot, whole, corner_text);
    return share >= required_share && text_shown ? 0 : 1;
}

// One edge of the covered area: how many of its pixels agree with the model,
// and how many are black where the model is not dark, as a band of the
// desktop's black along the edge shows.
struct Edge {
    const char* name;
    long long compared = 0;
    long long agreeing = 0;
    long long bright = 0;             // the model has no dark colour over the footprint
    long long black_where_bright = 0;

    double share() const {
        return compared ? static_cast<double>(agreeing) / static_cast<double>(compared) : 0.0;
    }
    // An edge where the model is nowhere bright cannot show a band.
    double black_share() const {
        return bright ? static_cast<double>(black_where_bright) / static_cast<double>(bright)
                      : 0.0;
    }
};

// A footprint whose every colour has some channel at least this high: even
// mixed half and half with the black beyond the edge, it is not black.
constexpr int bright_level = 16;

// How the covered pixels agree with the model at one effect time.
struct ScaledAgreement {
    long long compared = 0;
    long long agreeing = 0;
    // The drawn pixel under each centre is held exactly; a footprint's
    // range less surely.
    double required = required_scaled_share;
    Edge edges[4] = {{"top row"}, {"bottom row"}, {"first column"}, {"last covered column"}};

    double share() const {
        return compared ? static_cast<double>(agreeing) / static_cast<double>(compared) : 0.0;
    }
    bool passes() const {
        return share() >= required &&
               std::all_of(std::begin(edges), std::end(edges), [](const Edge& edge) {
                   return edge.black_share() <= most_black_share_on_edge;
               });
    }
};

ScaledAgreement scaled_agreement(const RgbPicture& shot, const ProgramEntry& program,
                                 const Scaling& scaling, float a) {
    const ModelPicture model = model_picture(program.model, a, scaling.from_width,
                                             scaling.from_height);
    const auto model_colour = [&model](int column, int row_from_top, uint8_t rgb[3]) {
        const size_t index = static_cast<size_t>(row_from_top) * static_cast<size_t>(model.width) +
                             static_cast<size_t>(column);
        std::copy_n(&model.rgb[index * 3], 3, rgb);
        return static_cast<bool>(model.defined[index]);
    };

    ScaledAgreement result;
    if (scaling.nearest) result.required = required_share;
    const int last_column = scaling.covered_width - 1, last_row = scaling.covered_height - 1;
    for (int t = 0; t < scaling.covered_height; ++t)
        for (int x = 0; x < scaling.covered_width; ++x) {
            const Agreement agreement = agrees_scaled(shot, scaling, x, t, model_colour);
            if (agreement == Agreement::undefined) continue;
            const bool agrees = agreement == Agreement::agrees;
            ++result.compared;
            result.agreeing += agrees;
            const bool on[] = {t == 0, t == last_row, x == 0, x == last_column};
            if (std::none_of(std::begin(on), std::end(on), [](bool edge) { return edge; }))
                continue;
            const Range range = footprint_range(scaling, x, t, model_colour, false);
            const bool bright = *std::max_element(range.lowest, range.lowest + 3) >= bright_level;
            const uint8_t* shown = shot.pixel(x, t);
            const bool black = std::all_of(shown, shown + 3, [](uint8_t level) {
                return level <= screenshot_tolerance;
            });
            for (size_t edge = 0; edge < std::size(result.edges); ++edge) {
                if (!on[edge]) continue;
                Edge& counted = result.edges[edge];
                ++counted.compared;
                counted.agreeing += agrees;
                counted.bright += bright;
                counted.black_where_bright += bright && black;
            }
        }
    return result;
}

int check_scaled(const RgbPicture& shot, const ProgramEntry& program, double seconds,
                 const Scaling& scaling) {
    // As above, the comparison at the time the search settles on is kept.
    ScaledAgreement result;
    float compared_a = -1.0f;
    const auto compared_at = [&](float a) -> const ScaledAgreement& {
        if (a != compared_a) result = scaled_agreement(shot, program, scaling, a);
        compared_a = a;
        return result;
    };
    const float best_a = fitted_effect_time(shot, program, seconds, Box{}, scaling,
                                            [&](float a) { return compared_at(a).passes(); });
    compared_at(best_a);
    // The output pixels the picture leaves over, such as the last column at
    // scale 1.5 (682 x 1.5 = 1023 of 1024), show whatever the desktop shows.
    long long left_over = 0, left_over_black = 0;
    for (int t = 0; t < shot.height; ++t)
        for (int x = 0; x < shot.width; ++x) {
            if (x < scaling.covered_width && t < scaling.covered_height) continue;
            const uint8_t* shown = shot.pixel(x, t);
            ++left_over;
            left_over_black += shown[0] == 0 && shown[1] == 0 && shown[2] == 0;
        }
    std::printf("%s %dx%d drawn at %dx%d from (%.2f, %.2f) and scaled by %.4f onto %dx%d of it: "
                "best effect time %.4f within %.1f s; %.3f%% of the covered pixels within %d/255 "
                "of the model's range over their footprint; %lld pixels left over, %lld of them "
                "black\n",
                program.name, shot.width, shot.height, scaling.from_width, scaling.from_height,
                scaling.from_x, scaling.from_y, scaling.factor, scaling.covered_width,
                scaling.covered_height, best_a, seconds,
                result.share() * 100.0, screenshot_tolerance, left_over, left_over_black);
    for (const Edge& edge : result.edges)
        std::printf("  %s: %.2f%% of %lld pixels agree; black at %lld of the %lld where the model "
                    "is bright (%.2f%%)\n",
                    edge.name, edge.share() * 100.0, edge.compared, edge.black_where_bright,
                    edge.bright, edge.black_share() * 100.0);
    return result.passes() ? 0 : 1;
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

// The single-precision effect times from a0 to a1 that a sample of the
// pixels, about one in 97, finds closest; then the whole picture at it.
int check_between_effect_times(const RgbPicture& shot, const ProgramEntry& program, float a0,
                               float a1) {
    constexpr int most_times = 4096;
    std::vector<float> times;
    for (float a = a0; a <= a1 && times.size() <= most_times;
         a = std::nextafter(a, std::numeric_limits<float>::infinity()))
        times.push_back(a);
    if (times.empty() || times.size() > most_times) {
        std::fprintf(stderr, "screenshot_check: %zu effect times from %g to %g, not 1 to %d\n",
                     times.size(), a0, a1, most_times);
        return 2;
    }
    const int spacing = std::max(1, std::min(97, shot.width * shot.height / 3000));
    std::vector<std::pair<int, int>> sample;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if ((x * 7919 + y * 104729) % spacing == 0) sample.emplace_back(x, y);
    float best_a = times.front();
    double best = -1.0;
    for (const float a : times) {
        const double close = closeness(shot, program, a, sample, Scaling{});
        if (close > best) best = close, best_a = a;
    }
    std::printf("%s: of %zu effect times from %.9g to %.9g, %.9g fits best\n", program.name,
                times.size(), a0, a1, best_a);
    return check_at_effect_time(shot, program, best_a);
}

int usage() {
    std::fprintf(stderr,
                 "usage: screenshot_check test-picture|white|PROGRAM SHOT.png SECONDS "
                 "[--corner-text WxH]\n"
                 "       screenshot_check PROGRAM SHOT.png --effect-time A\n"
                 "       screenshot_check PROGRAM SHOT.png --effect-time-between A0 A1\n"
                 "       screenshot_check PROGRAM SHOT.png SECONDS --scaled-from WxH\n"
                 "       screenshot_check PROGRAM SHOT.png SECONDS --part-of WxH X,Y,FACTOR\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Box corner_text, scaled_from;
    const bool known_time = argc == 5 && std::string(argv[3]) == "--effect-time";
    const bool time_between = argc == 6 && std::string(argv[3]) == "--effect-time-between";
    const bool scaled = argc == 6 && std::string(argv[4]) == "--scaled-from";
    const bool part = argc == 7 && std::string(argv[4]) == "--part-of";
    double part_x = 0, part_y = 0, part_factor = 0;
    if (known_time || time_between) {
        // checked below, with the program
    } else if (scaled || part) {
        char end = 0;
        if (std::sscanf(argv[5], "%dx%d%c", &scaled_from.width, &scaled_from.height, &end) != 2 ||
            scaled_from.width <= 0 || scaled_from.height <= 0)
            return usage();
        if (part && (std::sscanf(argv[6], "%lf,%lf,%lf%c", &part_x, &part_y, &part_factor,
                                 &end) != 3 ||
                     part_factor <= 0 || part_x < 0 || part_y < 0))
            return usage();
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
    if (time_between)
        return check_between_effect_times(shot, *program, std::strtof(argv[4], nullptr),
                                          std::strtof(argv[5], nullptr));
    if (scaled)
        return check_scaled(shot, *program, std::atof(argv[3]),
                            scaling_onto(shot, scaled_from.width, scaled_from.height));
    if (part)
        return check_scaled(shot, *program, std::atof(argv[3]),
                            part_of(shot, scaled_from.width, scaled_from.height, part_x, part_y,
                                    part_factor));
    return check_program(shot, *program, std::atof(argv[3]), corner_text);
}

// Each clip format's rules, as the option checks apply them to a command
// line that names a clip of that format.
#include "tools/render/clip_formats.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "tools/render/render_options.h"

// A format by its extension in the names of the tests. Beside ClipFormat,
// in the global namespace, for the test framework to find it.
void PrintTo(const ClipFormat* clip, std::ostream* out) { *out << clip->extension; }

namespace {

using Arguments = std::vector<std::string>;

// A two-frame clip of the format, of the default size and rate unless
// `extra` says otherwise: the options read, or the refusal.
ParsedCommandLine parse_clip(const ClipFormat& clip, const Arguments& extra) {
    Arguments arguments{"ripple", "--out", std::string("a") + clip.extension, "--frames", "2"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return parse_render_options(arguments);
}

// The refusal, or "" when the line is accepted as a clip of this format.
std::string refusal(const ClipFormat& clip, const Arguments& extra) {
    const ParsedCommandLine parsed = parse_clip(clip, extra);
    if (const auto* error = std::get_if<OptionError>(&parsed)) return error->message;
    const auto* options = std::get_if<RenderOptions>(&parsed);
    EXPECT_TRUE(options && options->format == OutputFormat::clip && options->clip == &clip);
    return "";
}

std::string size(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// The widest side of `limit` pixels or fewer that the format's rule of
// even sides allows.
int widest_allowed(const ClipFormat& clip, int limit) {
    return clip.sizes.even_sides ? limit - limit % 2 : limit;
}

// Whether a list in words names the extension as a whole word.
bool names_extension(const std::string& words, const std::string& extension) {
    for (size_t at = words.find(extension); at != std::string::npos;
         at = words.find(extension, at + 1)) {
        const size_t end = at + extension.size();
        if (end == words.size() || words[end] == ' ' || words[end] == ',') return true;
    }
    return false;
}

std::vector<const ClipFormat*> every_clip_format() {
    std::vector<const ClipFormat*> formats;
    for (const ClipFormat& clip : clip_formats()) formats.push_back(&clip);
    return formats;
}

class EveryClipFormat : public testing::TestWithParam<const ClipFormat*> {};

TEST_P(EveryClipFormat, IsNamedByItsExtensionAtTheEndOfOut) {
    const std::string extension = GetParam()->extension;
    EXPECT_EQ(clip_format_of("folder/a" + extension), GetParam());
    EXPECT_EQ(clip_format_of(extension), GetParam());
    EXPECT_EQ(clip_format_of("a" + extension + ".png"), nullptr);
    EXPECT_EQ(clip_format_of("a" + extension + "/"), nullptr);
    // Letters in any case: a camera's ".MP4" is an .mp4.
    std::string upper = extension;
    for (char& letter : upper) letter = static_cast<char>(std::toupper(letter));
    EXPECT_EQ(clip_format_of("DCIM/A" + upper), GetParam());
}

TEST_P(EveryClipFormat, RefusesOddSidesWhenItNeedsEvenOnes) {
    const ClipFormat& clip = *GetParam();
    for (const std::string& odd : {"65x48", "64x47"}) {
        const std::string expected =
            clip.sizes.even_sides ? "--size " + odd + " has an odd side; " + clip.extension +
                                        " stores colour at half resolution (4:2:0) and needs "
                                        "even sides"
                                  : "";
        EXPECT_EQ(refusal(clip, {"--size", odd}), expected) << odd;
    }
}

TEST_P(EveryClipFormat, RefusesASideBeyondItsOwnLargest) {
    const ClipFormat& clip = *GetParam();
    const int largest = clip.sizes.largest_side;
    if (largest == 0) {
        // Only the limit of every picture, which the size's own check keeps.
        const int side = widest_allowed(clip, largest_side);
        EXPECT_EQ(refusal(clip, {"--size", size(side, 16)}), "");
        EXPECT_EQ(refusal(clip, {"--size", size(16, side)}), "");
        return;
    }
    EXPECT_EQ(refusal(clip, {"--size", size(widest_allowed(clip, largest), 16)}), "");
    for (const std::string& beyond : {size(largest + 1, 16), size(16, largest + 1)})
        EXPECT_EQ(refusal(clip, {"--size", beyond}),
                  "--size " + beyond + " is too large for " + clip.name + ", which holds at most " +
                      std::to_string(largest) + " pixels a side");
}

TEST_P(EveryClipFormat, RefusesMoreBlocksThanItHolds) {
    const ClipFormat& clip = *GetParam();
    if (clip.sizes.most_blocks == 0) {
        const int side = widest_allowed(
            clip, clip.sizes.largest_side > 0 ? clip.sizes.largest_side : largest_side);
        EXPECT_EQ(refusal(clip, {"--size", size(side, side)}), "");
        return;
    }
    // The example holds exactly the most blocks; a column of blocks more is
    // too many.
    const std::string example = clip.sizes.most_blocks_example;
    const size_t x = example.find('x');
    const int width = std::stoi(example.substr(0, x)), height = std::stoi(example.substr(x + 1));
    EXPECT_EQ((width / 16) * (height / 16), clip.sizes.most_blocks) << example;
    EXPECT_EQ(refusal(clip, {"--size", example}), "");
    EXPECT_EQ(refusal(clip, {"--size", size(width + 16, height)}),
              "--size " + size(width + 16, height) + " is too large for " + clip.name +
                  ", which holds at most " + std::to_string(clip.sizes.most_blocks) +
                  " blocks of 16x16 pixels (e.g. " + example + ")");
}

// Both ends of the range are rates the format takes; a step beyond either
// is refused, naming the range.
TEST_P(EveryClipFormat, RefusesARateOutsideItsRange) {
    const ClipFormat& clip = *GetParam();
    const RateRange& rates = clip.rates;
    ASSERT_LT(rates.lowest.value(), rates.highest.value());
    const auto text = [](double fps) {
        char digits[64];
        std::snprintf(digits, sizeof digits, "%.17g", fps);
        return std::string(digits);
    };
    for (const double inside : {rates.lowest.value(), rates.highest.value(),
                                std::sqrt(rates.lowest.value() * rates.highest.value())})
        EXPECT_EQ(refusal(clip, {"--fps", text(inside)}), "") << inside;
    for (const double outside : {rates.lowest.value() * 0.999, rates.highest.value() * 1.001,
                                 rates.highest.value() * 1e6}) {
        const std::string fps = text(outside);
        EXPECT_EQ(refusal(clip, {"--fps", fps}),
                  "--fps '" + fps + "' is outside the rates " + clip.extension +
                      " stores and plays: " + rates.text() + " frames a second");
    }
}

TEST_P(EveryClipFormat, TakesQualityOnlyWhenItHasOne) {
    const ClipFormat& clip = *GetParam();
    const ParsedCommandLine parsed = parse_clip(clip, {"--quality", "0"});
    if (clip.quality == QualityUse::refused) {
        const auto* error = std::get_if<OptionError>(&parsed);
        ASSERT_NE(error, nullptr) << "accepted";
        // The refusal names the formats that do take it, and not this one.
        for (const ClipFormat& other : clip_formats())
            EXPECT_EQ(names_extension(error->message, other.extension), other.takes_quality())
                << error->message << ", of " << other.extension;
        return;
    }
    const auto* options = std::get_if<RenderOptions>(&parsed);
    ASSERT_NE(options, nullptr) << std::get<OptionError>(parsed).message;
    EXPECT_EQ(options->quality, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, EveryClipFormat, testing::ValuesIn(every_clip_format()),
                         [](const testing::TestParamInfo<const ClipFormat*>& info) {
                             return std::string(info.param->extension + 1);
                         });

TEST(RateRange, SaysItsEndsAsFractions) {
    EXPECT_EQ((RateRange{{1, 1}, {240, 1}}.text()), "1 to 240");
    EXPECT_EQ((RateRange{{100, 65535}, {50, 1}}.text()), "100/65535 (about 0.0015) to 50");
    EXPECT_EQ((RateRange{{1000, 16777215}, {1000, 1}}.text()),
              "1000/16777215 (about 0.000060) to 1000");
}

TEST(WordList, JoinsTheLastItemWithTheWordGiven) {
    EXPECT_EQ(word_list({}), "");
    EXPECT_EQ(word_list({".gif"}), ".gif");
    EXPECT_EQ(word_list({".mp4", ".webm"}), ".mp4 and .webm");
    EXPECT_EQ(word_list({".mp4", ".webm", ".webp"}, "or"), ".mp4, .webm or .webp");
}

}  // namespace

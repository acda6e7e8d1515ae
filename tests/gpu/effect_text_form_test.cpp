// The records' constant data: what the host and the driver rely on besides
// the arithmetic, which the agreement tests cover.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "tools/program_index/program_index.h"

namespace {

// What the records of the programs must hold besides their arithmetic, as
// each program is meant to be.
struct ExpectedForm {
    const char* name;
    int16_t speed_factor;
    bool one_line_after_version;  // otherwise a statement or a few per line

    const EffectRecord* record() const { return find_program(name)->record; }
};

const ExpectedForm expected_forms[] = {
    {"ripple", 30, true}, {"ripple2", 30, false}, {"swirl", 30, true},
    {"swirl2", 30, true}, {"arcs", 25, true},
};

void PrintTo(const ExpectedForm& form, std::ostream* out) { *out << form.name; }

class EffectTextForm : public testing::TestWithParam<ExpectedForm> {};

TEST_P(EffectTextForm, HasItsSpeedFactor) {
    ASSERT_NE(find_program(GetParam().name), nullptr);
    EXPECT_EQ(GetParam().record()->speed_factor, GetParam().speed_factor);
}

TEST_P(EffectTextForm, IsPrintableAsciiWithLineFeedsOnly) {
    const std::string text = GetParam().record()->source_text;
    for (size_t at = 0; at < text.size(); ++at) {
        const unsigned char ch = static_cast<unsigned char>(text[at]);
        EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch < 0x7f))
            << "character " << static_cast<int>(ch) << " at offset " << at;
    }
}

TEST_P(EffectTextForm, StartsWithTheVersionLineAndHasItsLineLayout) {
    const std::string text = GetParam().record()->source_text;
    const std::string version_line = "#version 130\n";
    ASSERT_EQ(text.compare(0, version_line.size(), version_line), 0) << text.substr(0, 40);
    const std::string body = text.substr(version_line.size());
    const auto line_breaks = std::count(body.begin(), body.end(), '\n');
    if (GetParam().one_line_after_version) {
        EXPECT_EQ(line_breaks, 0);
    } else {
        EXPECT_GT(line_breaks, 20);
        EXPECT_EQ(body.find("\n\n"), std::string::npos) << "empty line";
    }
    EXPECT_EQ(body.find('#'), std::string::npos) << "a second preprocessor line";
}

INSTANTIATE_TEST_SUITE_P(AllEffects, EffectTextForm, testing::ValuesIn(expected_forms),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace

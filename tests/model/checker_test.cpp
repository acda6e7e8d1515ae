// The scrolling dither checker, counted from the lower-left pixel.
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "effects/model/colouring_stage.h"
#include "effects/model/effect_model.h"
#include "effects/model/program_parameters.h"

namespace effect_model {
namespace {

// One program's expected checker at time 0: the bit for each column and row, and the dither level
// along rows 0 and 2.
struct CheckerCase {
    std::string name;
    Program program;
    std::vector<int> column_bits;  // xlsb of columns 0.. at a = 0
    std::vector<int> row_bits;     // ylsb of rows 0.. at a = 0
    std::vector<float> row0_levels;
    std::vector<float> row2_levels;
};

// Gives gtest the case name to print instead of the raw bytes of the struct.
void PrintTo(const CheckerCase& c, std::ostream* os) { *os << c.name; }

class CheckerAtTimeZero : public ::testing::TestWithParam<CheckerCase> {};

// Samples pixel n at n + 0.5, its centre, as the full evaluation below does.
float centre(int pixel) { return static_cast<float>(pixel) + 0.5f; }

TEST_P(CheckerAtTimeZero, Bits) {
    const CheckerCase& expected = GetParam();
    // Columns use the shared checker_x_speed, while rows use the program's own y_speed and cell
    // sizes.
    const DitherChecker& checker = colouring_parameters(expected.program).dither;
    for (size_t column = 0; column < expected.column_bits.size(); ++column)
        EXPECT_EQ(checker_bit(centre(int(column)), 0.0f, checker_x_speed, checker.cell_x),
                  expected.column_bits[column])
            << "column " << column;
    for (size_t row = 0; row < expected.row_bits.size(); ++row)
        EXPECT_EQ(checker_bit(centre(int(row)), 0.0f, checker.y_speed, checker.cell_y),
                  expected.row_bits[row])
            << "row " << row;
}

// The levels as the whole pixel evaluation reports them.
TEST_P(CheckerAtTimeZero, LevelsOfRowsZeroAndTwo) {
    const CheckerCase& expected = GetParam();
    for (size_t column = 0; column < expected.row0_levels.size(); ++column) {
        const float x = centre(int(column));
        // Levels are compared exactly at 400x320. Row 0 and row 2 have opposite row bits, so each
        // column's level swaps between them.
        EXPECT_EQ(evaluate(expected.program, x, centre(0), 0.0f, 400.0f, 320.0f).dither_level,
                  expected.row0_levels[column])
            << "row 0 column " << column;
        EXPECT_EQ(evaluate(expected.program, x, centre(2), 0.0f, 400.0f, 320.0f).dither_level,
                  expected.row2_levels[column])
            << "row 2 column " << column;
    }
}

// Ripple and swirl share these. Their levels are 1.2 where a column's bit differs from the row's
// and 0.9 where they match: column 1 has bit 1 and row 0 has bit 0, so it is 1.2. Arcs goes the
// other way, with 1.25 where the bits match and 1.0 where they differ.
const std::vector<int> ripple_columns = {0, 1, 1, 0, 1, 1};
const std::vector<int> ripple_rows = {0, 0, 1, 1, 0, 1, 1, 0, 0};
const std::vector<float> ripple_row0 = {0.9f, 1.2f, 1.2f, 0.9f, 1.2f, 1.2f};
const std::vector<float> ripple_row2 = {1.2f, 0.9f, 0.9f, 1.2f, 0.9f, 0.9f};

INSTANTIATE_TEST_SUITE_P(
    Programs, CheckerAtTimeZero,
    ::testing::Values(
        CheckerCase{"ripple", Program::ripple, ripple_columns, ripple_rows, ripple_row0, ripple_row2},
        CheckerCase{"swirl", Program::swirl, ripple_columns, ripple_rows, ripple_row0, ripple_row2},
        CheckerCase{"arcs", Program::arcs,
                    {0, 0, 1, 1, 0, 0},
                    {0, 0, 1, 1, 0, 0},
                    {1.25f, 1.25f, 1.0f, 1.0f, 1.25f, 1.25f},
                    {1.0f, 1.0f, 1.25f, 1.25f, 1.0f, 1.0f}}),
    [](const ::testing::TestParamInfo<CheckerCase>& info) { return info.param.name; });

// The arcs checker moves by whole cells per unit of time (8 and 4 pixels over
// cells of 2), so at every whole time it looks as it does at time 0.
TEST(ArcsChecker, RepeatsAtWholeTimes) {
    // Eight pixels at each of three whole times, against the bits at time 0 along both axes.
    const DitherChecker& checker = colouring_parameters(Program::arcs).dither;
    for (float a : {1.0f, 7.0f, 250.0f}) {
        for (int pixel = 0; pixel < 8; ++pixel) {
            const float v = centre(pixel);
            EXPECT_EQ(checker_bit(v, a, checker_x_speed, checker.cell_x),
                      checker_bit(v, 0.0f, checker_x_speed, checker.cell_x))
                << "a " << a << " column " << pixel;
            EXPECT_EQ(checker_bit(v, a, checker.y_speed, checker.cell_y),
                      checker_bit(v, 0.0f, checker.y_speed, checker.cell_y))
                << "a " << a << " row " << pixel;
        }
    }
}

}  // namespace
}  // namespace effect_model

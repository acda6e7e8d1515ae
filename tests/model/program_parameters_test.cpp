// Each program's colouring parameters: the values that tell the editions and
// the effects apart and that no worked example pins on its own.
#include <gtest/gtest.h>

#include "effects/model/program_parameters.h"

namespace effect_model {
namespace {

TEST(ProgramParameters, QuantisationAndChecker) {
    const struct {
        Program program;
        QuantisationOrder order;
        float divisor;
        DitherChecker checker;
        DarkColour dark;
    } cases[] = {
        {Program::ripple, QuantisationOrder::floor_first, 5.5f, {4, 1.5f, 1.8f, 1.2f, 0.9f}, DarkColour::green_glow},
        {Program::ripple2, QuantisationOrder::divide_first, 5.5f, {4, 1.5f, 1.8f, 1.2f, 0.9f}, DarkColour::green_glow},
        {Program::swirl, QuantisationOrder::floor_first, 5.75f, {7, 1.5f, 1.8f, 1.2f, 0.9f}, DarkColour::black},
        {Program::swirl2, QuantisationOrder::divide_first, 5.75f, {7, 1.5f, 1.8f, 1.2f, 0.9f}, DarkColour::black},
        {Program::arcs, QuantisationOrder::floor_first_integer, 5.0f, {4, 2, 2, 1.0f, 1.25f}, DarkColour::green_glow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.program));
        const ColouringParameters& parameters = colouring_parameters(c.program);
        EXPECT_EQ(parameters.quantisation.order, c.order);
        EXPECT_EQ(parameters.quantisation.divisor, c.divisor);
        EXPECT_EQ(parameters.dither.y_speed, c.checker.y_speed);
        EXPECT_EQ(parameters.dither.cell_x, c.checker.cell_x);
        EXPECT_EQ(parameters.dither.cell_y, c.checker.cell_y);
        EXPECT_EQ(parameters.dither.level_mixed, c.checker.level_mixed);
        EXPECT_EQ(parameters.dither.level_same, c.checker.level_same);
        EXPECT_EQ(parameters.dark, c.dark);
    }
}

}  // namespace
}  // namespace effect_model

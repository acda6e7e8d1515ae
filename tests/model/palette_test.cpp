// The palette's dark and white bands, which the worked examples barely touch.
#include <initializer_list>

#include <gtest/gtest.h>

#include "effects/model/colouring_stage.h"
#include "effects/model/program_parameters.h"

namespace effect_model {
namespace {

// The green glow is q/80, held to 0.10 near the centre point where q is large.
TEST(Palette, DarkColour) {
    const struct {
        Program program;
        float q;
        float green;
    } cases[] = {{Program::ripple, 0.0f, 0.0f},    {Program::ripple, 2.08f, 0.026f},
                 {Program::ripple, 8.0f, 0.10f},   {Program::ripple2, 560.0f, 0.10f},
                 {Program::arcs, 4.0f, 0.05f},     {Program::arcs, 800.0f, 0.10f},
                 {Program::swirl, 4.0f, 0.0f},     {Program::swirl2, 560.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "program " << int(c.program) << " q " << c.q);
        for (float folded : {0.0f, 3.0f}) {
            const Colour s = palette_colour(folded, 0.5f, c.q, 0.5f, colouring_parameters(c.program));
            EXPECT_EQ(s.r, 0.0f);
            EXPECT_NEAR(s.g, c.green, 1e-6f);
            EXPECT_EQ(s.b, 0.0f);
            EXPECT_EQ(s.a, 1.0f);
        }
    }
}

TEST(Palette, WhiteFrom100Up) {
    for (Program program : {Program::ripple, Program::swirl, Program::arcs}) {
        for (float folded : {100.0f, 128.0f}) {
            const Colour s = palette_colour(folded, 1.3f, 2.0f, 0.25f, colouring_parameters(program));
            EXPECT_EQ(s.r, 1.0f);
            EXPECT_EQ(s.g, 1.0f);
            EXPECT_EQ(s.b, 1.0f);
            EXPECT_EQ(s.a, 1.0f);
        }
    }
}

}  // namespace
}  // namespace effect_model

// The second swirl edition writes f + d*2 as f + d + d, which rounds
// differently at some pixels; each program must evaluate its own form.
#include <gtest/gtest.h>

#include "effects/model/effect_fields.h"
#include "effects/model/effect_model.h"

namespace effect_model {
namespace {

TEST(SwirlDoubling, EachEditionUsesItsOwnSum) {
    constexpr float b = 1024.0f, c = 768.0f, a = 37.0f;
    int differing = 0;
    for (int row = 0; row < 768; row += 16) {
        for (int column = 0; column < 1024; column += 16) {
            const float x = column + 0.5f, y = row + 0.5f;
            const float times_two = swirl_field(x, y, a, b, c, SwirlDoubling::times_two).raw_value;
            const float added_twice = swirl_field(x, y, a, b, c, SwirlDoubling::added_twice).raw_value;
            if (times_two == added_twice) continue;
            ++differing;
            EXPECT_EQ(evaluate(Program::swirl, x, y, a, b, c).raw_value, times_two);
            EXPECT_EQ(evaluate(Program::swirl2, x, y, a, b, c).raw_value, added_twice);
        }
    }
    EXPECT_GT(differing, 0) << "no sampled pixel tells the two sums apart";
}

}  // namespace
}  // namespace effect_model

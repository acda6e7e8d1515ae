#include "tests/support/worked_pixels.h"

#include <limits>

namespace {

using effect_model::Program;

constexpr float unknown = std::numeric_limits<float>::quiet_NaN();

const WorkedRgb white09{0.9f, 0.9f, 0.9f};
const WorkedRgb white{1.0f, 1.0f, 1.0f};

}  // namespace

const std::vector<WorkedPixel>& worked_pixels() {
    static const std::vector<WorkedPixel> pixels = {
        // Ripple ring, index 44, darker checker cell; both editions.
        {"ripple_ramp", Program::ripple, 400, 320, 200, 200, 0, 247.17f, 44, 40.50f, 4.950f,
         0.215f, 0.9f, WorkedRgb{0.642f, 0.339f, 0.419f}, {0.577f, 0.305f, 0.377f}, false},
        {"ripple2_ramp", Program::ripple2, 400, 320, 200, 200, 0, 247.17f, 44, 40.50f, 4.950f,
         0.215f, 0.9f, WorkedRgb{0.642f, 0.339f, 0.419f}, {0.577f, 0.305f, 0.377f}, false},
        // Ramp near the right edge, blue saturated on the brighter cell. Palette
        // green is 0.55349 (0.664 shown after the 1.2 level), on the border
        // between 0.553 and 0.554: held to 0.5535.
        {"ripple_right_edge", Program::ripple, 400, 320, 390, 10, 0, 260.49f, 47, unknown,
         unknown, 1.288f, 1.2f, WorkedRgb{0.332f, 0.5535f, 0.843f}, {0.399f, 0.664f, 1.0f}, true},
        {"ripple2_right_edge", Program::ripple2, 400, 320, 390, 10, 0, 260.49f, 47, unknown,
         unknown, 1.288f, 1.2f, WorkedRgb{0.332f, 0.5535f, 0.843f}, {0.399f, 0.664f, 1.0f}, true},
        // Raw value 93.66 lies in the half-unit window 93.5..94 where the two
        // orders part: index 16 against 17.
        {"ripple_floor_first", Program::ripple, 400, 320, 178, 0, 0, 93.66f, 16, unknown, unknown,
         0.856f, 1.2f, std::nullopt, {0.228f, 0.236f, 0.309f}, false},
        {"ripple2_divide_first", Program::ripple2, 400, 320, 178, 0, 0, 93.66f, 17, unknown,
         unknown, 0.856f, 1.2f, std::nullopt, {0.240f, 0.251f, 0.326f}, false},
        // White under the darker cell.
        {"ripple_white", Program::ripple, 400, 320, 372, 12, 0, 662.96f, 120, unknown, unknown,
         unknown, 0.9f, white, white09, false},
        // Index 2 at a = 100: the dark colour's green glow q/80.
        {"ripple_dark_glow", Program::ripple, 400, 320, 120, 250, 100, 15.57f, 2, unknown, 2.080f,
         unknown, 0.9f, WorkedRgb{0.0f, 0.026f, 0.0f}, {0.0f, 0.023f, 0.0f}, false},
        // Swirl ramp, index 41 in both orders.
        {"swirl_ramp", Program::swirl, 400, 320, 50, 150, 0, 238.90f, 41, 149.80f, 1.005f, 0.797f,
         0.9f, WorkedRgb{0.443f, 0.543f, 0.592f}, {0.399f, 0.489f, 0.533f}, false},
        {"swirl2_ramp", Program::swirl2, 400, 320, 50, 150, 0, 238.90f, 41, 149.80f, 1.005f,
         0.797f, 0.9f, WorkedRgb{0.443f, 0.543f, 0.592f}, {0.399f, 0.489f, 0.533f}, false},
        {"swirl_right_edge", Program::swirl, 400, 320, 390, 10, 0, 394.45f, 68, unknown, unknown,
         1.288f, 1.2f, WorkedRgb{0.450f, 1.292f, 0.624f}, {0.540f, 1.0f, 0.748f}, true},
        {"swirl2_white", Program::swirl2, 400, 320, 330, 10, 0, 709.51f, 123, unknown, unknown,
         unknown, 1.2f, white, white, true},
        // Swirl turned by a = 100, both editions.
        {"swirl_turned", Program::swirl, 400, 320, 250, 30, 100, 268.38f, 46, unknown, unknown,
         0.739f, 1.2f, WorkedRgb{0.516f, 0.578f, 0.509f}, {0.619f, 0.694f, 0.610f}, false},
        {"swirl2_turned", Program::swirl2, 400, 320, 250, 30, 100, 268.38f, 46, unknown, unknown,
         0.739f, 1.2f, WorkedRgb{0.516f, 0.578f, 0.509f}, {0.619f, 0.694f, 0.610f}, false},
        // Arcs ramp, all on the brighter level 1.25 of its 2 by 2 checker.
        {"arcs_ramp", Program::arcs, 320, 200, 170, 30, 0, 188.65f, 37, 60.42f, 0.505f, 0.321f,
         1.25f, WorkedRgb{0.556f, 0.349f, 0.578f}, {0.695f, 0.436f, 0.723f}, false},
        {"arcs_upper_left", Program::arcs, 320, 200, 90, 190, 0, 267.62f, 53, unknown, unknown,
         0.650f, 1.25f, WorkedRgb{0.808f, 0.632f, 0.828f}, {1.0f, 0.791f, 1.0f}, true},
        // p = sqrt(59.5^2 + 9.5^2) = 60.254, so r = 0.32050, on the border
        // between 0.320 and 0.321: held to 0.3205.
        {"arcs_drifted", Program::arcs, 320, 200, 100, 80, 1000, 71.45f, 14, unknown, unknown,
         0.3205f, 1.25f, WorkedRgb{0.235f, 0.137f, 0.219f}, {0.294f, 0.171f, 0.273f}, false},
    };
    return pixels;
}

#include "effects/model/program_parameters.h"

namespace effect_model {

namespace {

// Ripple and swirl share cells of 1.5 by 1.8 pixels, which are not whole
// pixels and so give an irregular checker of one- and two-pixel runs.
constexpr DitherChecker ripple_checker{4.0f, 1.5f, 1.8f, 1.2f, 0.9f};
constexpr DitherChecker swirl_checker{7.0f, 1.5f, 1.8f, 1.2f, 0.9f};
// Levels of 1.0 and 1.25: the arcs checker only ever brightens.
constexpr DitherChecker arcs_checker{4.0f, 2.0f, 2.0f, 1.0f, 1.25f};

// The shared left colour of ripple and swirl: green-blue towards the left edge.
constexpr RampColour ripple_left{{112.0f, 0.0f}, {64.0f, 0.0f}, {64.0f, 16.0f}};

ColouringParameters ripple_parameters(QuantisationOrder order) {
    return {{order, 5.5f},
            ripple_checker,
            DarkColour::green_glow,
            {{64.0f, 8.0f}, {160.0f, 0.0f}, {128.0f, 0.0f}},
            ripple_left,
            {{128.0f, 14.0f}, {96.0f, 0.0f}, {64.0f, 0.0f}}};
}

ColouringParameters swirl_parameters(QuantisationOrder order) {
    return {{order, 5.75f},
            swirl_checker,
            DarkColour::black,
            {{64.0f, 8.0f}, {256.0f, 0.0f}, {112.0f, 0.0f}},
            ripple_left,
            {{128.0f, 14.0f}, {64.0f, 0.0f}, {112.0f, 0.0f}}};
}

// The arcs text divides by its whole divisor 5 in unsigned integers.
ColouringParameters arcs_parameters() {
    return {{QuantisationOrder::floor_first_integer, 5.0f},
            arcs_checker,
            DarkColour::green_glow,
            {{64.0f, 12.0f}, {128.0f, 0.0f}, {64.0f, 0.0f}},
            {{64.0f, 12.0f}, {64.0f, 0.0f}, {64.0f, 0.0f}},
            {{128.0f, 10.0f}, {96.0f, 0.0f}, {64.0f, 0.0f}}};
}

}  // namespace

const ColouringParameters& colouring_parameters(Program program) {
    static const ColouringParameters ripple = ripple_parameters(QuantisationOrder::floor_first);
    static const ColouringParameters ripple2 = ripple_parameters(QuantisationOrder::divide_first);
    static const ColouringParameters swirl = swirl_parameters(QuantisationOrder::floor_first);
    static const ColouringParameters swirl2 = swirl_parameters(QuantisationOrder::divide_first);
    static const ColouringParameters arcs = arcs_parameters();
    switch (program) {
        case Program::ripple: return ripple;
        case Program::ripple2: return ripple2;
        case Program::swirl: return swirl;
        case Program::swirl2: return swirl2;
        case Program::arcs: return arcs;
    }
    return ripple;
}

}  // namespace effect_model

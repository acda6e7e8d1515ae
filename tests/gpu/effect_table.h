#pragma once

#include <array>
#include <ostream>

#include "effects/catalogue.h"
#include "effects/model/effect_model.h"

// How a text turns its raw value into an index: the raw values at which the
// index steps are where the driver and the model may part by one index.
struct IndexSteps {
    bool floor_first;  // floor, then divide; otherwise divide, then floor
    float divisor;
};

// The five programs' records beside the model of each.
struct EffectUnderTest {
    const char* name;
    const EffectRecord* record;
    effect_model::Program program;
    IndexSteps index_steps;
};

inline void PrintTo(const EffectUnderTest& effect, std::ostream* out) { *out << effect.name; }

inline const std::array<EffectUnderTest, 5> all_effects = {{
    {"ripple", &catalogue::ripple, effect_model::Program::ripple, {true, 5.5f}},
    {"ripple2", &catalogue::ripple2, effect_model::Program::ripple2, {false, 5.5f}},
    {"swirl", &catalogue::swirl, effect_model::Program::swirl, {true, 5.75f}},
    {"swirl2", &catalogue::swirl2, effect_model::Program::swirl2, {false, 5.75f}},
    {"arcs", &catalogue::arcs, effect_model::Program::arcs, {true, 5.f}},
}};

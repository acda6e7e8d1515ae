#pragma once

#include "effects/model/colouring_stage.h"
#include "effects/model/effect_model.h"

namespace effect_model {

// Each program's colouring parameters: its quantisation order and divisor,
// its checker, its dark colour and its three ramp colours.
const ColouringParameters& colouring_parameters(Program program);

}  // namespace effect_model

#pragma once

#include "effects/effect_record.h"

// The five programs' records. Each program links its own record only.
namespace catalogue {
extern const EffectRecord ripple;
extern const EffectRecord ripple2;
extern const EffectRecord swirl;
extern const EffectRecord swirl2;
extern const EffectRecord arcs;
}  // namespace catalogue

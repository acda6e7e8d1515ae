#pragma once

#include <algorithm>
#include <cmath>

// The shading language's own definitions of the few built-ins whose C++
// counterparts differ: mod floors (std::fmod truncates), and clamp is
// min(max()) so that its behaviour on odd inputs matches the GPU's formula.
namespace effect_model::shading {

// The angle of one step of a circle of 256 steps, as the effect texts write it.
inline constexpr float g = 0.0245436926f;

inline float mod(float v, float w) { return v - w * std::floor(v / w); }

inline float clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

}  // namespace effect_model::shading

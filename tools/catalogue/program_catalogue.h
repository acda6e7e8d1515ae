#pragma once

#include <string>
#include <string_view>

#include "effects/effect_record.h"
#include "effects/model/effect_model.h"

// The five programs by name, for the tools that work on any of them: each
// program's own record and the CPU model of its text.
struct ProgramEntry {
    const char* name;
    const EffectRecord* record;
    effect_model::Program model;
};

// Null when the name is none of the programs'.
const ProgramEntry* find_program(std::string_view name);

// "ripple, ripple2, swirl, swirl2, arcs", for messages.
std::string program_names();

#pragma once

#include <string>
#include <string_view>

#include "effects/effect_record.h"
#include "effects/model/effect_model.h"

// Every program by name, for the tools and the tests that work on any of
// them: each program's own record and the CPU model of its text. This table
// is the one list of programs in the code.
struct ProgramEntry {
    const char* name;
    const EffectRecord* record;
    effect_model::Program model;
};

// The whole table, in its order.
struct ProgramList {
    const ProgramEntry* first;
    const ProgramEntry* last;
    const ProgramEntry* begin() const { return first; }
    const ProgramEntry* end() const { return last; }
};
ProgramList all_programs();

// Null when the name is none of the programs'.
const ProgramEntry* find_program(std::string_view name);

// The entry whose text the model program describes.
const ProgramEntry& program_modelled_by(effect_model::Program model);

// "ripple, ripple2, swirl, swirl2, arcs", for messages.
std::string program_names();

/*
 * Holds the one table of programs, defined with external linkage so that program_list.cpp can
 * reach it, with look-ups by name that scan it in order.
 */
#include "tools/program_index/program_index.h"

#include "effects/catalogue.h"

// Shared with program_list.cpp.
extern const ProgramEntry program_table[] = {
    {"ripple", &catalogue::ripple, effect_model::Program::ripple},
    {"ripple2", &catalogue::ripple2, effect_model::Program::ripple2},
    {"swirl", &catalogue::swirl, effect_model::Program::swirl},
    {"swirl2", &catalogue::swirl2, effect_model::Program::swirl2},
    {"arcs", &catalogue::arcs, effect_model::Program::arcs},
};
// The count follows from the array's size, so adding a row updates it: five rows give 5.
extern const int program_count = sizeof program_table / sizeof program_table[0];

// The first entry whose name equals `name` exactly, case included.
const ProgramEntry* find_program(std::string_view name) {
    for (const ProgramEntry& entry : program_table)
        if (name == entry.name) return &entry;
    return nullptr;
}

std::string program_names() {
    std::string names;
    for (const ProgramEntry& entry : program_table) {
        // The separator goes before each name but the first, so the list ends without a trailing
        // comma.
        if (!names.empty()) names += ", ";
        names += entry.name;
    }
    return names;
}

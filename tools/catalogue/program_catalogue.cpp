/*
 * Holds one fixed table that pairs each program's name with its record and its model enumerator.
 * Every lookup scans that table in order.
 */
#include "tools/catalogue/program_catalogue.h"

#include <iterator>

#include "effects/catalogue.h"

namespace {

const ProgramEntry programs[] = {
    {"ripple", &catalogue::ripple, effect_model::Program::ripple},
    {"ripple2", &catalogue::ripple2, effect_model::Program::ripple2},
    {"swirl", &catalogue::swirl, effect_model::Program::swirl},
    {"swirl2", &catalogue::swirl2, effect_model::Program::swirl2},
    {"arcs", &catalogue::arcs, effect_model::Program::arcs},
};

}  // namespace

ProgramList all_programs() { return {std::begin(programs), std::end(programs)}; }

const ProgramEntry* find_program(std::string_view name) {
    // This is a linear scan where the first match wins, so a name or model listed twice resolves
    // to its earlier entry.
    for (const ProgramEntry& entry : programs)
        if (name == entry.name) return &entry;
    return nullptr;
}

const ProgramEntry& program_modelled_by(effect_model::Program model) {
    for (const ProgramEntry& entry : programs)
        if (entry.model == model) return entry;
    return programs[0];  // every model program has its entry
}

std::string program_names() {
    std::string names;
    for (const ProgramEntry& entry : programs) {
        // The separator goes before every name after the first, so three names give "a, b, c" with
        // no trailing comma.
        if (!names.empty()) names += ", ";
        names += entry.name;
    }
    return names;
}

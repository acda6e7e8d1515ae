// The whole table, for the tests; apart from the look-ups by name so that a
// tool links only what it calls.
#include "tools/program_index/program_index.h"

extern const ProgramEntry program_table[];
extern const int program_count;

ProgramList all_programs() { return {program_table, program_table + program_count}; }

const ProgramEntry& program_modelled_by(effect_model::Program model) {
    for (const ProgramEntry& entry : all_programs())
        if (entry.model == model) return entry;
    return program_table[0];  // every model program has its entry
}

// A program whose text does not compile. The host never asks: the program is
// not in use, so every frame is the quad in the context's initial colour,
// white, and Escape still ends the run with exit code 0.
#include "effects/effect_record.h"
#include "host/program_entry.h"

namespace {

const EffectRecord broken_text = {"void main(){gl_FragColor=this does not compile;}", 30};

}  // namespace

PROGRAM_ENTRY { run_host(broken_text); }

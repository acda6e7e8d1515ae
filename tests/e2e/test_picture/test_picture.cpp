// A program whose picture is easy to check from a screenshot: red is x/b,
// green is y/c, and blue is 1 once the effect time has moved.
#include "effects/effect_record.h"
#include "host/program_entry.h"

namespace {

const EffectRecord test_picture = {
    "uniform float a;uniform float b;uniform float c;"
    "void main(){gl_FragColor=vec4(gl_FragCoord.x/b,gl_FragCoord.y/c,a>0.?1.:0.,1.);}",
    30,
};

}  // namespace

PROGRAM_ENTRY { run_host(test_picture); }

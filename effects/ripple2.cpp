#include "effects/catalogue.h"
#include "effects/shared_text.h"
#include "effects/ripple_text.h"

// Second edition of the ripple text: a statement per line, divide-first
// quantisation.
const EffectRecord catalogue::ripple2 = {
    EFFECT_PROLOGUE("\n") RIPPLE_FIELD("\n") QUANTISE_DIVIDE_FIRST("5.5", "\n")
        RIPPLE_COLOURING_STAGE("\n"),
    30};

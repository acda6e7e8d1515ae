#include "effects/catalogue.h"
#include "effects/shared_text.h"
#include "effects/ripple_text.h"

// First edition of the ripple text: one line, floor-first quantisation.
const EffectRecord catalogue::ripple = {
    EFFECT_PROLOGUE("") RIPPLE_FIELD("") QUANTISE_FLOOR_FIRST("5.5", "")
        RIPPLE_COLOURING_STAGE(""),
    30};

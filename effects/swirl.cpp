#include "effects/catalogue.h"
#include "effects/shared_text.h"
#include "effects/swirl_text.h"

// First edition of the swirl text: one line, floor-first quantisation.
const EffectRecord catalogue::swirl = {
    EFFECT_PROLOGUE("") SWIRL_FIELD("", "f+d*2") QUANTISE_FLOOR_FIRST("5.75", "")
        SWIRL_COLOURING_STAGE(""),
    30};

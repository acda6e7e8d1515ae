#include "effects/catalogue.h"
#include "effects/shared_text.h"
#include "effects/swirl_text.h"

// Second edition of the swirl text: one line, divide-first quantisation, and
// field step 9 sums f + d + d instead of f + d*2.
const EffectRecord catalogue::swirl2 = {
    EFFECT_PROLOGUE("") SWIRL_FIELD("", "f+d+d") QUANTISE_DIVIDE_FIRST("5.75", "")
        SWIRL_COLOURING_STAGE(""),
    30};

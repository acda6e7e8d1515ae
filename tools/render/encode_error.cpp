#include "tools/render/encode_error.h"

extern "C" {
#include <libavutil/error.h>
}

void check_av(int result, const std::string& doing) {
    if (result >= 0) return;
    char reason[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, reason, sizeof reason);
    throw EncodeError("cannot " + doing + ": " + reason);
}

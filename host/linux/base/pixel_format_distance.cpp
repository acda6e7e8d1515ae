#include "pixel_format_distance.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

// Double buffering weighs most, then a depth buffer at least as deep as
// asked (or else the deepest there is), then the colour channels, then the
// fewest buffers nobody asked for, alpha among them when none was asked for.
//
// A colour depth of 24 or 32 bits is 8 bits a channel either way: the
// fourth byte of 32 is alpha or padding, which the request's alpha bits
// settle. So channels are compared, not totals, and a deeper channel is as
// far as a shallower one.
long pixel_format_distance(const FormatTraits& format, const PIXELFORMATDESCRIPTOR& request) {
    const bool wants_double = request.dwFlags & PFD_DOUBLEBUFFER;
    const long double_miss = format.double_buffered != wants_double;
    const int depth = format.depth_bits;
    const long depth_miss = depth >= request.cDepthBits ? depth - request.cDepthBits
                                                        : 256 + request.cDepthBits - depth;
    const int channel = std::min(request.cColorBits / 3, 8);
    const long colour_miss = std::labs(format.red_bits - channel) +
                             std::labs(format.green_bits - channel) +
                             std::labs(format.blue_bits - channel);
    const long alpha_miss = std::labs(format.alpha_bits - static_cast<long>(request.cAlphaBits));
    const long extras = alpha_miss + format.stencil_bits + format.accumulation_bits +
                        format.auxiliary_buffers + format.samples;
    return ((double_miss * 1024 + depth_miss) * 1024 + colour_miss) * 1024 + extras;
}

int closest_format(int count, const PIXELFORMATDESCRIPTOR& request,
                   const std::function<std::optional<FormatTraits>(int index)>& traits_of) {
    int chosen = 0;
    long best = LONG_MAX;
    for (int index = 0; index < count; ++index) {
        const std::optional<FormatTraits> traits = traits_of(index);
        if (!traits) continue;
        const long miss = pixel_format_distance(*traits, request);
        if (miss < best) {
            best = miss;
            chosen = index + 1;
        }
    }
    return chosen;
}

#pragma once

#include <functional>
#include <optional>

#include "win32_api.h"

// What a frame-buffer configuration offers, as GLX and EGL both describe it.
struct FormatTraits {
    bool double_buffered;
    int red_bits, green_bits, blue_bits, alpha_bits;
    int depth_bits;
    int stencil_bits;
    int accumulation_bits;
    int auxiliary_buffers;
    int samples;
};

// How far a configuration is from a pixel-format request; lower is closer.
long pixel_format_distance(const FormatTraits& format, const PIXELFORMATDESCRIPTOR& request);

// The number, counted from 1, of the closest of `count` formats to the
// request, or 0 when none can serve. `traits_of(index)` describes the format
// at that index, or gives nothing when it cannot serve the window.
int closest_format(int count, const PIXELFORMATDESCRIPTOR& request,
                   const std::function<std::optional<FormatTraits>(int index)>& traits_of);

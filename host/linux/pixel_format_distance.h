#pragma once

#include "host/linux/win32_api.h"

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

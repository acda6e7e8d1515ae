#include "tools/render/clip_formats.h"

#include <stdexcept>

#include "tools/render/gif_file.h"
#include "tools/render/png_file.h"
#include "tools/render/video_file.h"
#include "tools/render/webp_file.h"

namespace {

const ClipFormat clip_formats[] = {
    // Quality 70 is CRF 15 of H.264's 51 and 19 of VP9's 63, which keep the
    // one- and two-pixel dither checker (see the README for the bit rates).
    {OutputFormat::mp4, QualityUse::lossy, 70, 1, yuv420_bt709, open_mp4_file},
    {OutputFormat::webm, QualityUse::lossy, 70, 1, yuv420_bt709, open_webm_file},
    {OutputFormat::webp, QualityUse::lossless_unless_given, 0, 1, top_down_rgb, open_webp_file},
    // The first pass chooses the clip's one palette, the second encodes.
    {OutputFormat::gif, QualityUse::refused, 0, 2, top_down_rgb, open_gif_file},
};

}  // namespace

const ClipFormat& clip_format(OutputFormat format) {
    for (const ClipFormat& clip : clip_formats)
        if (clip.format == format) return clip;
    throw std::logic_error("not a clip format");
}

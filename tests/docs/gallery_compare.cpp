// Compares two animated WebP files frame by frame, as a viewer shows them:
// the same size, the same number of frames at the same times, and every
// colour level of every frame within TOLERANCE of the other's (0: exactly
// equal). Prints each frame that differs with its worst level difference.
//
//   gallery_compare EXPECTED.webp REMADE.webp TOLERANCE
//
// Exit code 0 when they agree, 1 when they do not, 2 on bad input.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "tests/render/clip_reading.h"

namespace {

struct FrameDifference {
    size_t pixels_off = 0;  // pixels with a level beyond the tolerance
    int worst = 0;          // the largest level difference anywhere
};

FrameDifference compare_frames(const RgbPicture& expected, const RgbPicture& remade,
                               int tolerance) {
    FrameDifference difference;
    for (size_t pixel = 0; pixel < expected.rgb.size() / 3; ++pixel) {
        int worst_here = 0;
        for (size_t channel = 0; channel < 3; ++channel)
            worst_here = std::max(worst_here, std::abs(int(expected.rgb[pixel * 3 + channel]) -
                                                       int(remade.rgb[pixel * 3 + channel])));
        difference.worst = std::max(difference.worst, worst_here);
        if (worst_here > tolerance) ++difference.pixels_off;
    }
    return difference;
}

}  // namespace

int main(int argc, char** argv) {
    char* end = nullptr;
    const long tolerance = argc == 4 ? std::strtol(argv[3], &end, 10) : -1;
    if (argc != 4 || *end != '\0' || tolerance < 0 || tolerance > 255) {
        std::fprintf(stderr, "usage: gallery_compare EXPECTED.webp REMADE.webp TOLERANCE(0-255)\n");
        return 2;
    }
    try {
        const DecodedClip expected = read_webp_animation(argv[1]);
        const DecodedClip remade = read_webp_animation(argv[2]);
        std::printf("expected %dx%d, %zu frames; remade %dx%d, %zu frames\n", expected.width,
                    expected.height, expected.frames.size(), remade.width, remade.height,
                    remade.frames.size());
        if (expected.width != remade.width || expected.height != remade.height ||
            expected.frames.size() != remade.frames.size() || expected.frames.empty()) {
            std::printf("FAIL: not the same size and number of frames\n");
            return 1;
        }
        bool agree = true;
        for (size_t frame = 0; frame < expected.frames.size(); ++frame) {
            // Time stamps are whole milliseconds in the file.
            if (std::fabs(expected.seconds[frame] - remade.seconds[frame]) > 0.0005) {
                std::printf("FAIL: frame %zu at %.3f s, expected at %.3f s\n", frame,
                            remade.seconds[frame], expected.seconds[frame]);
                agree = false;
            }
            const FrameDifference difference =
                compare_frames(expected.frames[frame], remade.frames[frame], int(tolerance));
            if (difference.worst > 0)
                std::printf("frame %zu: %zu pixels beyond %ld, largest difference %d\n", frame,
                            difference.pixels_off, tolerance, difference.worst);
            if (difference.pixels_off > 0) agree = false;
        }
        if (std::fabs(expected.duration - remade.duration) > 0.0005) {
            std::printf("FAIL: lasts %.3f s, expected %.3f s\n", remade.duration,
                        expected.duration);
            agree = false;
        }
        std::printf(agree ? "the frames agree within %ld\n" : "FAIL: frames beyond %ld\n",
                    tolerance);
        return agree ? 0 : 1;
    } catch (const std::exception& error) {
        std::printf("FAIL: %s\n", error.what());
        return 1;
    }
}

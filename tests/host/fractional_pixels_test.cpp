// The buffer size of a surface at a fractional scale: the protocol's
// rounding, and an output's own mode size for a surface that covers it
// whatever the compositor rounded the surface's size to.
#include <gtest/gtest.h>

#include "host/linux/wayland/wayland_fractional_scale.h"

namespace {

struct Case {
    int32_t width, height;  // surface coordinates
    uint32_t scale_120ths;
    int32_t mode_width, mode_height;  // 0: no output covered
    int32_t want_width, want_height;
};

TEST(FractionalPixels, ExactPixelsAndTheCoveredOutputsModeSize) {
    const Case cases[] = {
        // 1024x768 at 1.5 is 682.67x512: rounded up or down, the surface
        // covering it draws 1024x768, though 683 x 1.5 rounds to 1025.
        {683, 512, 180, 1024, 768, 1024, 768},
        {682, 512, 180, 1024, 768, 1024, 768},
        // Where the mode is what the rounding gives, the same.
        {683, 512, 180, 1025, 768, 1025, 768},
        // 1024x768 at 1.25 is 819.2x614.4.
        {819, 614, 150, 1024, 768, 1024, 768},
        {820, 615, 150, 1024, 768, 1024, 768},
        // A surface a whole logical pixel smaller does not cover the
        // output: its own pixels, rounded half up.
        {681, 512, 180, 1024, 768, 1022, 768},
        {819, 613, 150, 1024, 768, 1024, 766},
        // No output covered: the protocol's rounding alone.
        {683, 512, 180, 0, 0, 1025, 768},
        {301, 201, 150, 0, 0, 376, 251},
        // Whole scales through the same arithmetic.
        {512, 384, 240, 1024, 768, 1024, 768},
        {800, 600, 120, 0, 0, 800, 600},
    };
    for (const Case& c : cases) {
        const WaylandBufferSize size =
            fractional_pixel_size(c.width, c.height, c.scale_120ths, c.mode_width, c.mode_height);
        EXPECT_EQ(size.width, c.want_width) << c.width << "x" << c.height << " at " << c.scale_120ths;
        EXPECT_EQ(size.height, c.want_height) << c.width << "x" << c.height << " at " << c.scale_120ths;
        EXPECT_EQ(size.scale, 1);
    }
}

}  // namespace

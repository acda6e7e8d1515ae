// The offscreen library itself: it draws the whole surface with the uniforms
// the programs send, reads rows back bottom-up, and reports a text that does
// not build with the driver's own words.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/gpu/shared_context.h"
#include "tools/offscreen/effect_program.h"
#include "tools/offscreen/effect_renderer.h"
#include "tools/offscreen/errors.h"

namespace {

// Writes the pixel's position as fractions of b and c, and a, as colours.
const char* const coordinate_text =
    "#version 130\n"
    "uniform float a;uniform float b;uniform float c;"
    "void main(){gl_FragColor=vec4(gl_FragCoord.x/b,gl_FragCoord.y/c,a,1.);}";

int expected_level(double fraction) { return static_cast<int>(std::lround(fraction * 255.0)); }

TEST(OffscreenRenderer, DrawsEveryPixelWithBAndCAsSurfaceSizeAndRowsBottomUp) {
    const int width = 256, height = 64;
    const offscreen::EffectProgram program(shared_context(), coordinate_text);
    offscreen::EffectRenderer renderer(shared_context(), program, width, height);
    const offscreen::Frame frame = renderer.render(0.2f);

    ASSERT_EQ(frame.width, width);
    ASSERT_EQ(frame.height, height);
    ASSERT_EQ(frame.rgba.size(), static_cast<size_t>(width * height * 4));
    int wrong = 0;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const uint8_t* pixel = frame.pixel(column, row);
            const int expected[4] = {expected_level((column + 0.5) / width),
                                     expected_level((row + 0.5) / height), expected_level(0.2),
                                     255};
            for (int channel = 0; channel < 4; ++channel) {
                if (std::abs(pixel[channel] - expected[channel]) > 1 && ++wrong <= 5) {
                    ADD_FAILURE() << "pixel (" << column << ", " << row << ") channel " << channel
                                  << ": " << int(pixel[channel]) << ", expected "
                                  << expected[channel];
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(OffscreenRenderer, RendersManyEffectTimesWithOneProgram) {
    const offscreen::EffectProgram program(shared_context(), coordinate_text);
    offscreen::EffectRenderer renderer(shared_context(), program, 8, 8);
    offscreen::Frame frame;
    for (const float a : {0.f, 0.5f, 1.f}) {
        renderer.render_into(a, frame);
        EXPECT_EQ(frame.pixel(3, 3)[2], expected_level(a)) << "a = " << a;
    }
}

TEST(OffscreenRenderer, ReportsACompileErrorWithTheInfoLog) {
    const char* const text = "#version 130\nvoid main(){gl_FragColor=undeclared_name;}";
    try {
        offscreen::EffectProgram program(shared_context(), text);
        FAIL() << "a text with an undeclared name was accepted";
    } catch (const offscreen::ShaderBuildError& error) {
        EXPECT_EQ(error.stage(), offscreen::ShaderBuildError::Stage::compile);
        EXPECT_NE(error.info_log().find("undeclared_name"), std::string::npos) << error.info_log();
        const std::string message = error.what();
        EXPECT_NE(message.find("failed to compile"), std::string::npos) << message;
        EXPECT_NE(message.find(error.info_log()), std::string::npos) << message;
    }
}

TEST(OffscreenRenderer, ReportsALinkErrorWithTheInfoLog) {
    // Compiles on its own, but the function it calls is defined nowhere.
    const char* const text = "#version 130\nvec4 colour();void main(){gl_FragColor=colour();}";
    try {
        offscreen::EffectProgram program(shared_context(), text);
        FAIL() << "a program calling an undefined function linked";
    } catch (const offscreen::ShaderBuildError& error) {
        EXPECT_EQ(error.stage(), offscreen::ShaderBuildError::Stage::link);
        EXPECT_FALSE(error.info_log().empty());
        EXPECT_NE(std::string(error.what()).find("failed to link"), std::string::npos)
            << error.what();
    }
}

TEST(OffscreenRenderer, RejectsASurfaceWithoutPixels) {
    const offscreen::EffectProgram program(shared_context(), coordinate_text);
    EXPECT_THROW(offscreen::EffectRenderer(shared_context(), program, 0, 480),
                 offscreen::ContextError);
}

}  // namespace

// The texts as the GNOME Shell extension carries them, in the dialect Cogl
// compiles, each as a snippet replacing a pipeline's fragment stage, built
// by the real driver as the oldest language Cogl may put before them (1.10:
// no uint, no implicit conversions) and drawn offscreen: no compiler message
// at all, every pixel opaque, and the same colours as the model on nearly
// every pixel, with the window-coordinate uniforms set for rows that run
// upward (as a window's) and for rows that run downward (as an offscreen
// picture of the Shell's), where the text must turn the rows back; and drawn
// smaller, as in the overview's workspace previews, each pixel the picture's
// own pixel under its centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "effects/model/effect_model.h"
#include "host/effect_quad.h"
#include "savers/gnome_shell/cogl_dialect.h"
#include "tests/gpu/shared_context.h"
#include "tests/support/model_comparison.h"
#include "tools/offscreen/effect_program.h"
#include "tools/offscreen/effect_renderer.h"
#include "tools/offscreen/gl_headers.h"
#include "tools/program_index/program_index.h"
#include "tools/web/glsl_es_translation.h"

namespace {

constexpr double required_exact_share = 0.999;

// As Cogl compiles a pipeline whose fragment stage a snippet replaces: its
// version line and its name for the fragment's colour first, the snippet's
// declarations (the text), then a main that runs the snippet's code.
std::string as_cogl_compiles(const ProgramEntry& effect) {
    return std::string("#version 110\n#define cogl_color_out gl_FragColor\n") +
           glsl_es::translate(effect.record->source_text, cogl_dialect::dialect()).text +
           "\nvoid main() {\n" + cogl_dialect::snippet_replace + "}\n";
}

// The picture's colours, rows bottom-up, as a window's, whichever way the
// framebuffer's rows ran; its alpha, which the snippet makes opaque for
// Cogl's blend, is held apart.
PictureView upright_colours(const offscreen::Frame& frame, bool rows_were_downward,
                            std::vector<uint8_t>& storage) {
    storage.resize(static_cast<size_t>(frame.width) * frame.height * 3);
    for (int row = 0; row < frame.height; ++row) {
        const int from_row = rows_were_downward ? frame.height - 1 - row : row;
        for (int column = 0; column < frame.width; ++column)
            std::copy_n(frame.rgba.data() + (static_cast<size_t>(from_row) * frame.width + column) * 4,
                        3, storage.data() + (static_cast<size_t>(row) * frame.width + column) * 3);
    }
    return {frame.width, frame.height, 3, false, storage.data()};
}

long long translucent_pixels(const offscreen::Frame& frame) {
    long long translucent = 0;
    for (size_t at = 3; at < frame.rgba.size(); at += 4) translucent += frame.rgba[at] != 255;
    return translucent;
}

TEST(CoglDialect, EveryTextBuildsSilentlyAndAgreesWithTheModelEitherWayUp) {
    constexpr int width = 401, height = 321;
    for (const ProgramEntry& effect : all_programs()) {
        const offscreen::EffectProgram program(shared_context(), as_cogl_compiles(effect).c_str());
        EXPECT_EQ(program.compile_log(), "") << effect.name;
        EXPECT_EQ(program.link_log(), "") << effect.name;
        for (const bool downward : {false, true}) {
            offscreen::EffectRenderer renderer(shared_context(), program, width, height);
            // The extension's values for an actor that fills the framebuffer:
            // rows upward are read as they are, rows downward from the top.
            glUseProgram(program.name());
            program.shader().glUniform1f(program.uniform_location(cogl_dialect::left_uniform), 0.f);
            program.shader().glUniform1f(program.uniform_location(cogl_dialect::base_uniform),
                                         downward ? static_cast<float>(height) : 0.f);
            program.shader().glUniform1f(program.uniform_location(cogl_dialect::upward_uniform),
                                         downward ? -1.f : 1.f);
            program.shader().glUniform1f(program.uniform_location(cogl_dialect::scale_uniform), 1.f);
            for (const float a : {0.f, 100.f}) {
                const offscreen::Frame frame = renderer.render(a);
                std::vector<uint8_t> storage;
                // Drawn with rows downward, the framebuffer's first row is
                // the picture's top.
                const ModelComparison comparison = compare_with_model(
                    upright_colours(frame, downward, storage), effect.model, a, 2);
                EXPECT_EQ(translucent_pixels(frame), 0) << effect.name << " at a = " << a;
                EXPECT_GE(comparison.exact_share(), required_exact_share)
                    << effect.name << " at a = " << a << (downward ? ", rows downward" : "");
            }
        }
    }
}

// Drawn smaller (a scale of 2.5 picture pixels a framebuffer pixel), b and c
// the picture's: each framebuffer pixel shows the picture's pixel under its
// centre, as the model draws that pixel, not a point between pixels. Rows
// counted upward: with rows upward the picture's bottom is the
// framebuffer's, with rows downward its top is.
TEST(CoglDialect, DrawnSmallerEachPixelShowsThePicturesPixelUnderItsCentre) {
    constexpr double scale = 2.5;
    constexpr int width = 134, height = 106;
    constexpr int picture_width = 335, picture_height = 265;  // times the scale
    constexpr float a = 100.f;
    const auto under_centre = [](double framebuffer_coordinate) {
        return static_cast<int>(std::floor(framebuffer_coordinate * scale));
    };
    for (const ProgramEntry& effect : all_programs()) {
        const offscreen::EffectProgram program(shared_context(), as_cogl_compiles(effect).c_str());
        for (const bool downward : {false, true}) {
            offscreen::EffectRenderer renderer(shared_context(), program, width, height);
            glUseProgram(program.name());
            const ShaderProgram& shader = program.shader();
            shader.glUniform1f(program.uniform_location(cogl_dialect::left_uniform), 0.f);
            shader.glUniform1f(program.uniform_location(cogl_dialect::base_uniform),
                               downward ? static_cast<float>(height) : 0.f);
            shader.glUniform1f(program.uniform_location(cogl_dialect::upward_uniform),
                               downward ? -1.f : 1.f);
            shader.glUniform1f(program.uniform_location(cogl_dialect::scale_uniform),
                               static_cast<float>(scale));
            // The renderer's frame sends the framebuffer's size; the same
            // quad again with the picture's.
            renderer.draw(a);
            draw_effect_quad(shader, picture_width, picture_height);
            std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            glUseProgram(0);
            ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            long long equal = 0;
            for (int r = 0; r < height; ++r)
                for (int i = 0; i < width; ++i) {
                    const int column = under_centre(i + 0.5);
                    const int row = downward ? under_centre(height - (r + 0.5)) : under_centre(r + 0.5);
                    const uint8_t* shown = &rgba[(static_cast<size_t>(r) * width + i) * 4];
                    equal += shows_model_pixel(shown, effect.model, a, column, row,
                                               picture_width, picture_height);
                }
            EXPECT_GE(static_cast<double>(equal) / (width * height), required_exact_share)
                << effect.name << (downward ? ", rows downward" : "");
        }
    }
}

}  // namespace

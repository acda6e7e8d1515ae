// The texts as the Plasma wallpaper carries them, built by the real driver
// with their vertex stage and drawn offscreen as a Qt Quick ShaderEffect
// draws them: a quad in the item's coordinates (top-left (0,0)), the texture
// coordinate (0,0) at the item's top-left corner, qt_Matrix taking the item
// onto the framebuffer. Qt 5's form is the translation itself; Qt 6's is
// what the build baked into the package's .qsb files, each language version
// Plasma's OpenGL back ends pick taken out of them with the shader baker.
// Each must build without a message and agree with the model on nearly every
// pixel whichever way the framebuffer's rows run (a window's upward, a
// layer's downward), and, drawn smaller, show in each pixel the picture's
// own pixel under its centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "effects/model/effect_model.h"
#include "savers/kde_plasma/qt_quick_dialects.h"
#include "tests/gpu/shared_context.h"
#include "tests/support/model_comparison.h"
#include "tools/offscreen/frame_target.h"
#include "tools/offscreen/gl_headers.h"
#include "tools/program_index/program_index.h"
#include "tools/web/glsl_es_translation.h"

namespace {

constexpr double required_exact_share = 0.999;

std::string shader_log(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    return log;
}

// A linked program of the two texts; the driver's messages, if any, in log.
struct StagePair {
    GLuint program = 0;
    std::string log;

    StagePair(const std::string& vertex, const std::string& fragment) {
        shared_context();  // current from here on
        program = glCreateProgram();
        for (const auto& [kind, text] : {std::pair{GL_VERTEX_SHADER, &vertex},
                                         std::pair{GL_FRAGMENT_SHADER, &fragment}}) {
            const GLuint shader = glCreateShader(kind);
            const char* source = text->c_str();
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            log += shader_log(shader);
            glAttachShader(program, shader);
            glDeleteShader(shader);
        }
        glBindAttribLocation(program, 0, "qt_Vertex");
        glBindAttribLocation(program, 1, "qt_MultiTexCoord0");
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string link_log(static_cast<size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, link_log.data());
        log += link_log.c_str();
        if (!linked) log += "\n(not linked)";
    }
    ~StagePair() { glDeleteProgram(program); }
    StagePair(const StagePair&) = delete;
    StagePair& operator=(const StagePair&) = delete;

    // The locations of the uniform named `name` or, as the baker's older
    // languages hold the block, of the member `name` of each stage's struct
    // uniform: Qt sets each stage's copy.
    std::vector<GLint> locations(const std::string& name) const {
        std::vector<GLint> found_locations;
        GLint count = 0;
        glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
        for (GLint index = 0; index < count; ++index) {
            char found[256];
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(program, static_cast<GLuint>(index), sizeof found, nullptr, &size,
                               &type, found);
            const std::string full = found;
            if (full == name || (full.size() > name.size() + 1 &&
                                 full.compare(full.size() - name.size() - 1, std::string::npos,
                                              "." + name) == 0))
                found_locations.push_back(glGetUniformLocation(program, found));
        }
        EXPECT_FALSE(found_locations.empty()) << "no uniform " << name;
        return found_locations;
    }

    void set(const std::string& name, float value) const {
        for (const GLint location : locations(name)) glUniform1f(location, value);
    }
};

struct Drawing {
    int width, height;                  // the framebuffer's pixels
    int picture_width, picture_height;  // the picture's, as the wallpaper sends them
    bool rows_downward;                 // the item's top at the framebuffer's row 0
};

// Draws the program's picture as a ShaderEffect filling the framebuffer
// draws it and reads it back, rows bottom-up.
std::vector<uint8_t> draw(const StagePair& stages, const Drawing& drawing, float a) {
    offscreen::FrameTarget target(shared_context(), drawing.width, drawing.height);
    target.bind();
    glUseProgram(stages.program);
    // Item coordinates (0..width, 0..height, y down) onto clip space.
    const float w = static_cast<float>(drawing.width), h = static_cast<float>(drawing.height);
    const float y_sign = drawing.rows_downward ? 1.f : -1.f;
    const std::array<float, 16> matrix = {2.f / w, 0, 0, 0, 0, y_sign * 2.f / h, 0, 0,
                                          0,       0, 1, 0, -1, -y_sign,         0, 1};
    for (const GLint location : stages.locations("qt_Matrix"))
        glUniformMatrix4fv(location, 1, GL_FALSE, matrix.data());
    stages.set("a", a);
    for (const char* name : {"b", qt_quick_dialects::width_uniform})
        stages.set(name, static_cast<float>(drawing.picture_width));
    for (const char* name : {"c", qt_quick_dialects::height_uniform})
        stages.set(name, static_cast<float>(drawing.picture_height));
    const float corners[4][4] = {{0, 0, 0, 0}, {w, 0, 1, 0}, {w, h, 1, 1}, {0, h, 0, 1}};
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof corners[0], &corners[0][0]);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof corners[0], &corners[0][2]);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    std::vector<uint8_t> rgba(static_cast<size_t>(drawing.width) * drawing.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, drawing.width, drawing.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glUseProgram(0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return rgba;
}

// The picture at its own size, with rows upward and downward: the same as
// the model's on nearly every pixel, its top row the item's top either way.
void expect_model_picture(const StagePair& stages, const ProgramEntry& effect,
                          const std::string& form) {
    constexpr int width = 401, height = 321;
    for (const bool downward : {false, true})
        for (const float a : {0.f, 100.f}) {
            const std::vector<uint8_t> rgba =
                draw(stages, {width, height, width, height, downward}, a);
            // Rows downward, the framebuffer's first row is the picture's top.
            const PictureView view{width, height, 4, downward, rgba.data()};
            EXPECT_GE(compare_with_model(view, effect.model, a, 2).exact_share(),
                      required_exact_share)
                << effect.name << " in " << form << " at a = " << a
                << (downward ? ", rows downward" : "");
        }
}

// Drawn at 2/5 of its size, each pixel shows the picture's pixel under its
// centre, as the model draws that pixel.
void expect_pixels_under_centres(const StagePair& stages, const ProgramEntry& effect,
                                 const std::string& form) {
    constexpr int width = 134, height = 106, picture_width = 335, picture_height = 265;
    constexpr double scale = 2.5;
    constexpr float a = 100.f;
    const std::vector<uint8_t> rgba =
        draw(stages, {width, height, picture_width, picture_height, false}, a);
    long long equal = 0;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            // Rows upward: the picture's lowest row is the framebuffer's.
            const int x = static_cast<int>(std::floor((column + 0.5) * scale));
            const int y = static_cast<int>(std::floor((row + 0.5) * scale));
            const uint8_t* shown = &rgba[(static_cast<size_t>(row) * width + column) * 4];
            equal += shows_model_pixel(shown, effect.model, a, x, y, picture_width,
                                       picture_height);
        }
    EXPECT_GE(static_cast<double>(equal) / (width * height), required_exact_share)
        << effect.name << " in " << form << ", drawn smaller";
}

TEST(QtQuickDialects, Qt5TextsBuildSilentlyAndAgreeWithTheModel) {
    const std::string vertex = qt_quick_dialects::qt5_vertex_text();
    for (const ProgramEntry& effect : all_programs()) {
        const StagePair stages(vertex, glsl_es::translate(effect.record->source_text,
                                                          qt_quick_dialects::qt5_dialect())
                                           .text);
        ASSERT_EQ(stages.log, "") << effect.name;
        expect_model_picture(stages, effect, "Qt 5's form");
        expect_pixels_under_centres(stages, effect, "Qt 5's form");
    }
}

// One language version's text out of a baked .qsb file.
std::string baked_text(const std::string& file, const std::string& version) {
    const std::string out = ::testing::TempDir() + "/extracted.glsl";
    std::remove(out.c_str());
    const std::string command = std::string("'") + PLASMA_QSB + "' -s -x 'glsl," + version +
                                "' -o '" + out + "' '" + file + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(out);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(QtQuickDialects, BakedQt6TextsBuildSilentlyAndAgreeWithTheModelInEveryVersion) {
    const std::string shaders = std::string(PLASMA6_WALLPAPER_FOLDER) + "/contents/shaders/";
    for (const char* version : {"130", "150", "300 es"}) {
        const std::string vertex = baked_text(shaders + "vertex.vert.qsb", version);
        ASSERT_NE(vertex, "") << "no GLSL " << version << " in vertex.vert.qsb";
        for (const ProgramEntry& effect : all_programs()) {
            const std::string fragment =
                baked_text(shaders + effect.name + ".frag.qsb", version);
            ASSERT_NE(fragment, "") << "no GLSL " << version << " in " << effect.name;
            const StagePair stages(vertex, fragment);
            ASSERT_EQ(stages.log, "") << effect.name << ", GLSL " << version;
            const std::string form = std::string("GLSL ") + version + " from the .qsb";
            expect_model_picture(stages, effect, form);
            expect_pixels_under_centres(stages, effect, form);
        }
    }
}

}  // namespace

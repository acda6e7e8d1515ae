#include "savers/kde_plasma/qt_quick_dialects.h"

#include "tools/web/exact_division.h"

namespace qt_quick_dialects {
namespace {

// The window coordinates of the picture's pixel under the pixel's centre,
// rows counted upward, as the texts read gl_FragCoord.
std::string window_coordinate() {
    const std::string w = width_uniform, h = height_uniform;
    return "vec4(floor(qt_TexCoord0.x*" + w + ")+.5," + h + "-floor(qt_TexCoord0.y*" + h +
           ")-.5,0.,1.)";
}

// Qt's own members first, at the offsets its vertex stage and its
// ShaderEffect expect them; then the picture's size.
std::string qt6_block_opening() {
    return std::string("layout(std140,binding=0)uniform plasma_uniforms{mat4 qt_Matrix;"
                       "float qt_Opacity;float ") +
           width_uniform + ";float " + height_uniform + ";";
}

}  // namespace

const glsl_es::ShadingDialect& qt5_dialect() {
    static const glsl_es::ShadingDialect qt5{
        std::string("#version 130\nuniform float ") + width_uniform + ";\nuniform float " +
            height_uniform + ";\nin vec2 qt_TexCoord0;\n" + glsl_es::exact_remainder,
        "gl_FragColor", window_coordinate(), false, false, glsl_es::ExactRewrites::float_forms,
        false, false, "main", "", true};
    return qt5;
}

std::string qt5_vertex_text() {
    return "#version 130\n"
           "in vec4 qt_Vertex;\n"
           "in vec2 qt_MultiTexCoord0;\n"
           "uniform mat4 qt_Matrix;\n"
           "out vec2 qt_TexCoord0;\n"
           "void main(){qt_TexCoord0=qt_MultiTexCoord0;gl_Position=qt_Matrix*qt_Vertex;}\n";
}

const glsl_es::ShadingDialect& qt6_dialect() {
    static const glsl_es::ShadingDialect qt6{
        std::string("#version 440\nlayout(location=0)in vec2 qt_TexCoord0;\n"
                    "layout(location=0)out vec4 plasma_colour;\n") +
            glsl_es::exact_remainder,
        "plasma_colour", window_coordinate(), false, false, glsl_es::ExactRewrites::float_forms,
        false, false, "main", qt6_block_opening(), true};
    return qt6;
}

std::string qt6_vertex_text() {
    return "#version 440\n"
           "layout(location=0)in vec4 qt_Vertex;\n"
           "layout(location=1)in vec2 qt_MultiTexCoord0;\n"
           "layout(location=0)out vec2 qt_TexCoord0;\n" +
           qt6_block_opening() +
           "};\n"
           "void main(){qt_TexCoord0=qt_MultiTexCoord0;gl_Position=qt_Matrix*qt_Vertex;}\n";
}

}  // namespace qt_quick_dialects

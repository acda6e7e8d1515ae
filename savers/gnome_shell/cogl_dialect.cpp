#include "savers/gnome_shell/cogl_dialect.h"

#include "tools/web/exact_division.h"

namespace cogl_dialect {

const glsl_es::ShadingDialect& dialect() {
    static const glsl_es::ShadingDialect cogl{
        std::string("uniform float ") + left_uniform + ";\nuniform float " + base_uniform +
            ";\nuniform float " + upward_uniform + ";\nuniform float " + scale_uniform +
            ";\nvec4 plasma_window_coordinate(){return vec4(floor((gl_FragCoord.x-" + left_uniform +
            ")*" + scale_uniform + ")+.5,floor((" + base_uniform + "+" + upward_uniform +
            "*gl_FragCoord.y)*" + scale_uniform + ")+.5,gl_FragCoord.zw);}\n" +
            glsl_es::exact_remainder,
        "cogl_color_out", "plasma_window_coordinate()", false, true,
        glsl_es::ExactRewrites::float_forms, false, false, entry_point};
    return cogl;
}

}  // namespace cogl_dialect

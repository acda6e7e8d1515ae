#include "savers/gnome_shell/cogl_dialect.h"

namespace cogl_dialect {

const glsl_es::ShadingDialect& dialect() {
    static const glsl_es::ShadingDialect cogl{
        std::string("uniform float ") + left_uniform + ";\nuniform float " + base_uniform +
            ";\nuniform float " + upward_uniform +
            ";\nvec4 plasma_window_coordinate(){return vec4(gl_FragCoord.x-" + left_uniform + "," +
            base_uniform + "+" + upward_uniform + "*gl_FragCoord.y,gl_FragCoord.zw);}\n",
        "gl_FragColor", "plasma_window_coordinate()", false, true};
    return cogl;
}

}  // namespace cogl_dialect

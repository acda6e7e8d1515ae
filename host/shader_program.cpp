#include "host/gl_entry.h"
#include "host/host.h"

ShaderProgram build_shader_program(const char* source_text) {
    ShaderProgram shader;
    shader.program = gl_entry<PFNGLCREATEPROGRAMPROC>("glCreateProgram")();
    shader.fragment_shader =
        gl_entry<PFNGLCREATESHADERPROC>("glCreateShader")(GL_FRAGMENT_SHADER);
    gl_entry<PFNGLSHADERSOURCEPROC>("glShaderSource")(shader.fragment_shader, 1, &source_text,
                                                      nullptr);
    gl_entry<PFNGLCOMPILESHADERPROC>("glCompileShader")(shader.fragment_shader);
    gl_entry<PFNGLATTACHSHADERPROC>("glAttachShader")(shader.program, shader.fragment_shader);
    gl_entry<PFNGLLINKPROGRAMPROC>("glLinkProgram")(shader.program);

    const auto glGetUniformLocation =
        gl_entry<PFNGLGETUNIFORMLOCATIONPROC>("glGetUniformLocation");
    shader.location_a = glGetUniformLocation(shader.program, "a");
    shader.location_b = glGetUniformLocation(shader.program, "b");
    shader.location_c = glGetUniformLocation(shader.program, "c");
    shader.glUniform1f = gl_entry<PFNGLUNIFORM1FPROC>("glUniform1f");
    return shader;
}

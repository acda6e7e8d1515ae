#pragma once

#include "host/platform.h"

// The effect's program: the fragment shader alone, linked, with the locations
// of the uniforms "a", "b" and "c" and the entry point that sets them.
struct ShaderProgram {
    GLuint program;
    GLuint fragment_shader;
    GLint location_a;
    GLint location_b;
    GLint location_c;
    PFNGLUNIFORM1FPROC glUniform1f;
};

// Builds source_text as the one fragment shader of a new program: no vertex
// shader, so vertices take fixed-function processing. The text goes to the
// driver as one string read up to its NUL. Every entry point is asked of
// look_up(name) right before its call, except glGetUniformLocation, asked
// once for its three calls, and glUniform1f, held in the result. Nothing is
// checked here: a caller that wants the compile and link status asks the
// driver afterwards. The program is not in use when this returns.
template <typename LookUp>
inline ShaderProgram build_shader_program(const char* source_text, LookUp look_up) {
    ShaderProgram shader;
    shader.program = reinterpret_cast<PFNGLCREATEPROGRAMPROC>(look_up("glCreateProgram"))();
    shader.fragment_shader =
        reinterpret_cast<PFNGLCREATESHADERPROC>(look_up("glCreateShader"))(GL_FRAGMENT_SHADER);
    reinterpret_cast<PFNGLSHADERSOURCEPROC>(look_up("glShaderSource"))(
        shader.fragment_shader, 1, &source_text, nullptr);
    reinterpret_cast<PFNGLCOMPILESHADERPROC>(look_up("glCompileShader"))(shader.fragment_shader);
    reinterpret_cast<PFNGLATTACHSHADERPROC>(look_up("glAttachShader"))(shader.program,
                                                                      shader.fragment_shader);
    reinterpret_cast<PFNGLLINKPROGRAMPROC>(look_up("glLinkProgram"))(shader.program);

    const auto glGetUniformLocation =
        reinterpret_cast<PFNGLGETUNIFORMLOCATIONPROC>(look_up("glGetUniformLocation"));
    shader.location_a = glGetUniformLocation(shader.program, "a");
    shader.location_b = glGetUniformLocation(shader.program, "b");
    shader.location_c = glGetUniformLocation(shader.program, "c");
    shader.glUniform1f = reinterpret_cast<PFNGLUNIFORM1FPROC>(look_up("glUniform1f"));
    return shader;
}

// The same build with the entry points of the current rendering context,
// the way the programs and the savers build theirs.
ShaderProgram build_shader_program(const char* source_text);

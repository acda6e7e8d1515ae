/*
 * Builds an effect text into an OpenGL program through the shared build_shader_program, then
 * checks the compile and link status and keeps both info logs. A failed stage clears pending
 * OpenGL errors, deletes the objects and throws ShaderBuildError with that stage's log. A built
 * program then answers queries for its active uniforms and their locations.
 */
#include "tools/offscreen/effect_program.h"

#include <utility>

#include "tools/offscreen/errors.h"
#include "tools/offscreen/gl_headers.h"

#include <EGL/egl.h>

namespace offscreen {

// The message names the failing stage and appends the log after a newline, or a note when the
// driver gave an empty log.
ShaderBuildError::ShaderBuildError(Stage stage, std::string info_log)
    : std::runtime_error(std::string(stage == Stage::compile
                                         ? "effect text failed to compile as a fragment shader"
                                         : "effect program failed to link") +
                         (info_log.empty() ? std::string(" (the driver gave no info log)")
                                           : ":\n" + info_log)),
      stage_(stage),
      info_log_(std::move(info_log)) {}

namespace {

// Shaders and programs report their logs through calls of the same shapes.
using GetIntegerCall = void (*)(GLuint, GLenum, GLint*);
using GetLogCall = void (*)(GLuint, GLsizei, GLsizei*, GLchar*);

std::string info_log(GLuint object, GetIntegerCall get_integer, GetLogCall get_log) {
    GLint capacity = 0;
    get_integer(object, GL_INFO_LOG_LENGTH, &capacity);
    // The reported length counts the terminating null, so 1 or less means no text. A length of 12
    // gives 11 characters after the resize.
    if (capacity <= 1) return {};
    std::string log(static_cast<size_t>(capacity), '\0');
    GLsizei length = 0;
    get_log(object, capacity, &length, log.data());
    log.resize(static_cast<size_t>(length));
    return log;
}

// Core entry points too: the context's library hands out every one by name.
PROC look_up(const char* name) {
    const PROC entry = eglGetProcAddress(name);
    // A missing entry point becomes a ContextError naming it, instead of a null pointer handed to
    // the build.
    if (!entry) throw ContextError(std::string("the OpenGL library has no ") + name);
    return entry;
}

// The build asks an unlinked program for its uniforms, which the driver marks
// as an error; a failed build is reported by the exception, so the mark must
// not be left for the next frame to find.
void clear_errors() {
    while (glGetError() != GL_NO_ERROR) {}
}

}  // namespace

EffectProgram::EffectProgram(const GlContext&, const char* source_text)
    : shader_(build_shader_program(source_text, look_up)) {
    // The log is read before the status check, so a success keeps any warnings and a failure
    // carries the error text.
    compile_log_ = info_log(shader_.fragment_shader, glGetShaderiv, glGetShaderInfoLog);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader_.fragment_shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        clear_errors();
        release();
        throw ShaderBuildError(ShaderBuildError::Stage::compile, compile_log_);
    }
    link_log_ = info_log(shader_.program, glGetProgramiv, glGetProgramInfoLog);
    GLint linked = GL_FALSE;
    glGetProgramiv(shader_.program, GL_LINK_STATUS, &linked);
    if (!linked) {
        clear_errors();
        release();
        throw ShaderBuildError(ShaderBuildError::Stage::link, link_log_);
    }
}

EffectProgram::~EffectProgram() { release(); }

void EffectProgram::release() {
    glDeleteShader(shader_.fragment_shader);
    glDeleteProgram(shader_.program);
    // The names are zeroed so that any later release deletes only name 0, which OpenGL ignores.
    shader_.fragment_shader = 0;
    shader_.program = 0;
}

std::vector<ActiveUniform> EffectProgram::active_uniforms() const {
    GLint count = 0, longest = 0;
    glGetProgramiv(shader_.program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(shader_.program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    std::vector<ActiveUniform> uniforms;
    // One buffer sized to the longest name, null included, serves every uniform. It has at least
    // one char, so data() stays writable.
    std::string name(static_cast<size_t>(longest > 0 ? longest : 1), '\0');
    for (GLint index = 0; index < count; ++index) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(shader_.program, static_cast<GLuint>(index), static_cast<GLsizei>(name.size()),
                           &length, &size, &type, name.data());
        // length excludes the null, so substr keeps just the name. size is the array length.
        uniforms.push_back({name.substr(0, static_cast<size_t>(length)), type, size});
    }
    return uniforms;
}

int EffectProgram::uniform_location(const char* uniform_name) const {
    return glGetUniformLocation(shader_.program, uniform_name);
}

}  // namespace offscreen

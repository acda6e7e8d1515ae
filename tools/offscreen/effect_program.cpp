#include "tools/offscreen/effect_program.h"

#include <utility>

#include "tools/offscreen/errors.h"
#include "tools/offscreen/gl_headers.h"

namespace offscreen {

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
    if (capacity <= 1) return {};
    std::string log(static_cast<size_t>(capacity), '\0');
    GLsizei length = 0;
    get_log(object, capacity, &length, log.data());
    log.resize(static_cast<size_t>(length));
    return log;
}

}  // namespace

EffectProgram::EffectProgram(const GlContext&, const char* source_text)
    : program_(glCreateProgram()), fragment_shader_(glCreateShader(GL_FRAGMENT_SHADER)) {
    // Same calls as the programs make: one string, read up to its NUL.
    glShaderSource(fragment_shader_, 1, &source_text, nullptr);
    glCompileShader(fragment_shader_);
    compile_log_ = info_log(fragment_shader_, glGetShaderiv, glGetShaderInfoLog);
    GLint compiled = GL_FALSE;
    glGetShaderiv(fragment_shader_, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        release();
        throw ShaderBuildError(ShaderBuildError::Stage::compile, compile_log_);
    }

    glAttachShader(program_, fragment_shader_);
    glLinkProgram(program_);
    link_log_ = info_log(program_, glGetProgramiv, glGetProgramInfoLog);
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        release();
        throw ShaderBuildError(ShaderBuildError::Stage::link, link_log_);
    }
}

EffectProgram::~EffectProgram() { release(); }

void EffectProgram::release() {
    glDeleteShader(fragment_shader_);
    glDeleteProgram(program_);
    fragment_shader_ = 0;
    program_ = 0;
}

std::vector<ActiveUniform> EffectProgram::active_uniforms() const {
    GLint count = 0, longest = 0;
    glGetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program_, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    std::vector<ActiveUniform> uniforms;
    std::string name(static_cast<size_t>(longest > 0 ? longest : 1), '\0');
    for (GLint index = 0; index < count; ++index) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program_, static_cast<GLuint>(index), static_cast<GLsizei>(name.size()),
                           &length, &size, &type, name.data());
        uniforms.push_back({name.substr(0, static_cast<size_t>(length)), type, size});
    }
    return uniforms;
}

int EffectProgram::uniform_location(const char* uniform_name) const {
    return glGetUniformLocation(program_, uniform_name);
}

}  // namespace offscreen

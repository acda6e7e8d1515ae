#pragma once

#include <string>
#include <vector>

#include "host/shader_program.h"

namespace offscreen {

class GlContext;

// One active uniform of a linked program, as the driver reports it.
struct ActiveUniform {
    std::string name;
    unsigned int type;  // GLenum, e.g. GL_FLOAT
    int size;           // array length, 1 for a plain uniform
};

// An effect text built by the programs' own build: the text as the one
// fragment shader of a program, with no vertex shader, so vertices take
// fixed-function processing. Made in the current context of `context`.
// Throws ShaderBuildError with the info log when the text does not compile
// or the program does not link.
class EffectProgram {
public:
    EffectProgram(const GlContext& context, const char* source_text);
    ~EffectProgram();
    EffectProgram(const EffectProgram&) = delete;
    EffectProgram& operator=(const EffectProgram&) = delete;

    // The driver's info logs of a successful build: empty, or warnings.
    const std::string& compile_log() const { return compile_log_; }
    const std::string& link_log() const { return link_log_; }

    std::vector<ActiveUniform> active_uniforms() const;

    // The uniform's location, -1 if the text has no active uniform of that name.
    int uniform_location(const char* name) const;

    unsigned int name() const { return shader_.program; }  // the OpenGL program object

    // The program, its uniforms' locations and the entry point that sets them.
    const ShaderProgram& shader() const { return shader_; }

private:
    // A constructor that throws runs no destructor, so it calls this itself.
    void release();

    ShaderProgram shader_;
    std::string compile_log_;
    std::string link_log_;
};

}  // namespace offscreen

#include "host/shader_program.h"

#include "host/gl_entry.h"

ShaderProgram build_shader_program(const char* source_text) {
    return build_shader_program(source_text,
                                [](const char* name) { return required_entry_point(name); });
}

#include "program_command_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "project_version.h"

void answer_program_command_line(int argc, char** argv) {
    // Every argument is looked at before any is answered, so that a bad one
    // is refused wherever it stands.
    const char* answer = nullptr;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        const bool help = std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0;
        if (!help && std::strcmp(argument, "--version") != 0) {
            std::fprintf(stderr, "%s: unknown argument '%s' (see --help)\n", program_help.name,
                         argument);
            std::exit(2);
        }
        if (!answer) answer = argument;
    }
    if (!answer) return;
    if (std::strcmp(answer, "--version") == 0) print_version_line(program_help.name);
    else std::fputs(program_help.text, stdout);
    std::exit(0);
}

#pragma once

// The command line of a program on Linux, read before any display is
// chosen or connected: -h or --help prints the program's help text and
// --version its version, each ending the process with exit code 0; any
// other argument is refused with one line on standard error and exit code
// 2. With no argument it returns, and the program starts.
//
// The help text is the program's own constant, defined with its entry
// (programs/program_help.cpp.in).
struct ProgramHelp {
    const char* name;
    const char* text;
};
extern const ProgramHelp program_help;

void answer_program_command_line(int argc, char** argv);

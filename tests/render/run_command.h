#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct CommandResult {
    int exit_code;  // 128 + the signal's number when a signal ended it
    std::string standard_output;
    std::string standard_error;
};

// Runs the program and waits for it, with both output streams captured in
// files (so it does not see a terminal) and `extra_environment` entries
// ("NAME=value") added to this process's environment.
CommandResult run_command(const std::string& program, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& extra_environment = {});

// Starts the program with its standard output and standard error on the
// given descriptors and `extra_environment` entries added, without waiting;
// returns its process id. Throws when it cannot be started.
pid_t start_command(const std::string& program, const std::vector<std::string>& arguments,
                    int output, int error,
                    const std::vector<std::string>& extra_environment = {});

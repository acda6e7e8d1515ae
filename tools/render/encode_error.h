#pragma once

#include <stdexcept>
#include <string>

// An encoder or muxer refused or failed; the message says which step.
class EncodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws EncodeError "cannot DOING: REASON" when an FFmpeg call returned one
// of its negative error codes.
void check_av(int result, const std::string& doing);

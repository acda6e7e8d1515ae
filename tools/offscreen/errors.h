#pragma once

#include <stdexcept>
#include <string>

namespace offscreen {

// The offscreen context, or a framebuffer in it, could not be made. The
// message names the failing call and the error code it reported.
class ContextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An effect text did not compile or its program did not link. what() says
// which and carries the driver's info log; info_log() gives the log alone.
class ShaderBuildError : public std::runtime_error {
public:
    enum class Stage { compile, link };

    ShaderBuildError(Stage stage, std::string info_log);

    Stage stage() const { return stage_; }
    const std::string& info_log() const { return info_log_; }

private:
    Stage stage_;
    std::string info_log_;
};

}  // namespace offscreen

// The host's whole conversation with the platform, checked call by call
// against a recording stand-in of the platform layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host.h"
#include "tests/host/recording_platform.h"

namespace {

const char test_text[] = "void main(){gl_FragColor=vec4(1.);}";
const EffectRecord test_record = {test_text, 30};

using Calls = std::vector<std::string>;

const std::string request =
    "size=40 version=1 flags=0x25 type=0 colour=32 rgb=0,0,0,0,0,0 alpha=0,0 "
    "accum=0,0,0,0,0 depth=32 stencil=0 aux=0 layer=0,0 masks=0,0,0";

Calls start_up() {
    return {
        "CreateWindowExA(0, edit, null, 0x91000000, 0, 0, 1024, 768, 0, 0, 0, 0)",
        "GetDC(0x100)",
        "ChoosePixelFormat(0x200, " + request + ")",
        "SetPixelFormat(0x200, 5, " + request + ")",
        "wglCreateContext(0x200)",
        "wglMakeCurrent(0x200, 0x300)",
        "ShowCursor(0)",
        "wglGetProcAddress(glCreateProgram)",
        "glCreateProgram()",
        "wglGetProcAddress(glCreateShader)",
        "glCreateShader(0x8b30)",
        "wglGetProcAddress(glShaderSource)",
        std::string("glShaderSource(7, 1, ") + test_text + ", null)",
        "wglGetProcAddress(glCompileShader)",
        "glCompileShader(7)",
        "wglGetProcAddress(glAttachShader)",
        "glAttachShader(3, 7)",
        "wglGetProcAddress(glLinkProgram)",
        "glLinkProgram(3)",
        "wglGetProcAddress(glGetUniformLocation)",
        "glGetUniformLocation(3, a)",
        "glGetUniformLocation(3, b)",
        "glGetUniformLocation(3, c)",
        "wglGetProcAddress(glUniform1f)",
    };
}

Calls loop_entry() {
    return {
        "QueryPerformanceCounter()", "QueryPerformanceFrequency()",
        "wglGetProcAddress(glUseProgram)", "glUseProgram(3)",
        "GetWindowRect(0x100)",
    };
}

// The Linux flow's one step of its own comes first in every frame: the size
// the layer holds, given the size the previous frame was drawn at.
Calls frame(const std::string& b, const std::string& c, const std::string& a,
            const std::string& size_before = "") {
    return {
        "follow_window_size(0x100, " + (size_before.empty() ? b + "x" + c : size_before) + ")",
        "glUniform1f(11, " + b + ")", "glUniform1f(12, " + c + ")",
        "glBegin(7)",
        "glVertex2fv(-1, -1)", "glVertex2fv(1, -1)", "glVertex2fv(1, 1)", "glVertex2fv(-1, 1)",
        "glEnd()",
        "QueryPerformanceCounter()",
        "glUniform1f(10, " + a + ")",
        "SwapBuffers(0x200)",
        "GetAsyncKeyState(0x1b)",
    };
}

Calls shutdown() {
    return {
        "wglGetProcAddress(glDeleteShader)", "glDeleteShader(7)",
        "wglGetProcAddress(glDeleteProgram)", "glDeleteProgram(3)",
        "ExitProcess(0)",
    };
}

void append(Calls& calls, const Calls& more) { calls.insert(calls.end(), more.begin(), more.end()); }

unsigned run_host_until_exit() {
    try {
        run_host(test_record);
    } catch (const ProcessExit& exit) {
        return exit.code;
    }
    ADD_FAILURE() << "run_host returned";
    return ~0u;
}

class HostCallOrder : public ::testing::Test {
protected:
    void SetUp() override { reset_recorder(); }
};

TEST_F(HostCallOrder, WholeRunForThreeFrames) {
    RecordingPlatform& platform = recorder();
    platform.frequency = 1000;
    platform.counter_step = 100;  // 0.1 s between counter readings: 3 units at speed 30
    platform.key_states = {0, 0, 1};
    platform.window_rect = {0, 0, 1280, 720};
    // Moved and resized after loop entry: the effect keeps the size it was given.
    platform.window_rect_after_first_read = {50, 60, 640, 480};

    EXPECT_EQ(run_host_until_exit(), 0u);

    Calls expected = start_up();
    append(expected, loop_entry());
    append(expected, frame("1280", "720", "3"));
    append(expected, frame("1280", "720", "6"));
    append(expected, frame("1280", "720", "9"));
    append(expected, shutdown());
    EXPECT_EQ(platform.calls, expected);
}

TEST_F(HostCallOrder, EachFrameIsDrawnAtTheSizeTheLinuxLayerHoldsForIt) {
    RecordingPlatform& platform = recorder();
    platform.counter_step = 100;
    platform.key_states = {0, 0, 0, 1};
    platform.window_rect = {0, 0, 800, 600};
    // A new mode, then a new scale, then nothing new: the frame after each
    // change is drawn at the new size, and the rectangle is not read again.
    platform.sizes_before_frames = {{0, 0, 800, 600}, {0, 0, 640, 480}, {0, 0, 1280, 960}};

    EXPECT_EQ(run_host_until_exit(), 0u);

    Calls expected = start_up();
    append(expected, loop_entry());
    append(expected, frame("800", "600", "3"));
    append(expected, frame("640", "480", "6", "800x600"));
    append(expected, frame("1280", "960", "9", "640x480"));
    append(expected, frame("1280", "960", "12"));
    append(expected, shutdown());
    EXPECT_EQ(platform.calls, expected);
}

TEST_F(HostCallOrder, AnyNonZeroKeyStateEndsTheLoopAfterItsFramePresents) {
    // Key down now (top bit), pressed since the previous poll (low bit), both.
    for (const SHORT state : {SHORT(1), SHORT(-32768), SHORT(-32767)}) {
        reset_recorder();
        recorder().key_states = {state};
        EXPECT_EQ(run_host_until_exit(), 0u);

        // Escape held from the start: exactly one frame, drawn with a at 0
        // (a is first sent after the draw) and presented before shutdown.
        Calls expected = start_up();
        append(expected, loop_entry());
        append(expected, frame("1024", "768", "0"));
        append(expected, shutdown());
        EXPECT_EQ(recorder().calls, expected) << "key state " << state;
    }
}

TEST_F(HostCallOrder, MissingEntryPointEndsTheProcessWithCodeOne) {
    for (const char* name : {"glCreateProgram", "glUniform1f", "glUseProgram", "glDeleteProgram"}) {
        reset_recorder();
        recorder().missing_entry_point = name;
        recorder().key_states = {1};
        EXPECT_EQ(run_host_until_exit(), 1u) << name;
        ASSERT_GE(recorder().calls.size(), 2u);
        const auto last = recorder().calls.end();
        EXPECT_EQ(*(last - 2), std::string("wglGetProcAddress(") + name + ")");
        EXPECT_EQ(*(last - 1), "ExitProcess(1)");
    }
}

}  // namespace

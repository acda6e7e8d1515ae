/*
 * Stands in for the platform layer by appending one text line per call to the current recorder's
 * call list and answering from its script, so a test can compare the host's whole sequence of
 * calls with an expected list. Handles are fixed values, and the OpenGL 2.0 functions are fakes
 * that wglGetProcAddress hands out from a name table. Scripted queues are used front first, one
 * entry per call, and give a neutral answer once empty. ExitProcess throws ProcessExit so the test
 * gets control back, and all state lives in the one object that reset_recorder replaces.
 */
#include "tests/host/recording_platform.h"

#include <sstream>

#include "host/follow_window_size.h"

namespace {

// Kept on the heap so reset_recorder can swap in a fresh object; every fake writes through
// recorder(), so nothing recorded or scripted carries over between runs.
RecordingPlatform* current = new RecordingPlatform;

// Distinct fixed values, so each recorded line shows which handle the host passed back in, such as
// GetDC getting the window and SwapBuffers getting the device context.
HWND const the_window = reinterpret_cast<HWND>(0x100);
HDC const the_device_context = reinterpret_cast<HDC>(0x200);
HGLRC const the_context = reinterpret_cast<HGLRC>(0x300);

// Logs a null text argument as "null", so it can be told apart from an empty string.
std::string text_or_null(const char* text) { return text ? text : "null"; }

template <typename... Parts>
void record(const Parts&... parts) {
    std::ostringstream line;
    (line << ... << parts);
    recorder().calls.push_back(line.str());
}

// Lowercase digits, since std::hex is used without std::uppercase; the expected lines are written
// to match, as in "0x8b30".
std::string hex(unsigned long value) {
    std::ostringstream text;
    text << "0x" << std::hex << value;
    return text.str();
}

// The OpenGL 2.0 entry points the host looks up by name.
GLuint fake_glCreateProgram() {
    record("glCreateProgram()");
    // The tests refer to these constants (3 and 7) in the calls they expect to follow, such as
    // glAttachShader(3, 7).
    return RecordingPlatform::program;
}
GLuint fake_glCreateShader(GLenum type) {
    record("glCreateShader(", hex(type), ")");
    return RecordingPlatform::fragment_shader;
}
void fake_glShaderSource(GLuint shader, GLsizei count, const GLchar* const* texts,
                         const GLint* lengths) {
    // Only the first source text is logged, and the lengths only as present or null, so the
    // expected line fixes both the text and the null-terminated form.
    record("glShaderSource(", shader, ", ", count, ", ", text_or_null(texts[0]), ", ",
           lengths ? "lengths" : "null", ")");
}
void fake_glCompileShader(GLuint shader) { record("glCompileShader(", shader, ")"); }
void fake_glAttachShader(GLuint program, GLuint shader) {
    record("glAttachShader(", program, ", ", shader, ")");
}
void fake_glLinkProgram(GLuint program) { record("glLinkProgram(", program, ")"); }
GLint fake_glGetUniformLocation(GLuint program, const GLchar* name) {
    record("glGetUniformLocation(", program, ", ", name, ")");
    // Only the first character is read: "b" gives 10 + 1 = 11, so the test's glUniform1f(11, ...)
    // is the value sent to b.
    return 10 + (name[0] - 'a');  // a, b, c at 10, 11, 12
}
void fake_glUniform1f(GLint location, GLfloat value) {
    record("glUniform1f(", location, ", ", value, ")");
}
void fake_glUseProgram(GLuint program) { record("glUseProgram(", program, ")"); }
void fake_glDeleteShader(GLuint shader) { record("glDeleteShader(", shader, ")"); }
void fake_glDeleteProgram(GLuint program) { record("glDeleteProgram(", program, ")"); }

// Pairs a name with the fake that wglGetProcAddress returns for it.
struct EntryPoint {
    const char* name;
    PROC address;
};

const EntryPoint entry_points[] = {
    {"glCreateProgram", reinterpret_cast<PROC>(fake_glCreateProgram)},
    {"glCreateShader", reinterpret_cast<PROC>(fake_glCreateShader)},
    {"glShaderSource", reinterpret_cast<PROC>(fake_glShaderSource)},
    {"glCompileShader", reinterpret_cast<PROC>(fake_glCompileShader)},
    {"glAttachShader", reinterpret_cast<PROC>(fake_glAttachShader)},
    {"glLinkProgram", reinterpret_cast<PROC>(fake_glLinkProgram)},
    {"glGetUniformLocation", reinterpret_cast<PROC>(fake_glGetUniformLocation)},
    {"glUniform1f", reinterpret_cast<PROC>(fake_glUniform1f)},
    {"glUseProgram", reinterpret_cast<PROC>(fake_glUseProgram)},
    {"glDeleteShader", reinterpret_cast<PROC>(fake_glDeleteShader)},
    {"glDeleteProgram", reinterpret_cast<PROC>(fake_glDeleteProgram)},
};

}  // namespace

RecordingPlatform& recorder() { return *current; }

// Deletes the old object, so a reference taken from recorder() before a reset must not be used
// after it; the tests call recorder() again after each reset.
void reset_recorder() {
    delete current;
    current = new RecordingPlatform;
}

// Every field is printed; the unary + turns the byte-sized fields into ints so they print as
// numbers rather than characters.
std::string describe(const PIXELFORMATDESCRIPTOR& r) {
    std::ostringstream text;
    text << "size=" << r.nSize << " version=" << r.nVersion << " flags=" << hex(r.dwFlags)
         << " type=" << +r.iPixelType << " colour=" << +r.cColorBits << " rgb=" << +r.cRedBits
         << "," << +r.cRedShift << "," << +r.cGreenBits << "," << +r.cGreenShift << ","
         << +r.cBlueBits << "," << +r.cBlueShift << " alpha=" << +r.cAlphaBits << ","
         << +r.cAlphaShift << " accum=" << +r.cAccumBits << "," << +r.cAccumRedBits << ","
         << +r.cAccumGreenBits << "," << +r.cAccumBlueBits << "," << +r.cAccumAlphaBits
         << " depth=" << +r.cDepthBits << " stencil=" << +r.cStencilBits
         << " aux=" << +r.cAuxBuffers << " layer=" << +r.iLayerType << "," << +r.bReserved
         << " masks=" << r.dwLayerMask << "," << r.dwVisibleMask << "," << r.dwDamageMask;
    return text.str();
}

HWND CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    record("CreateWindowExA(", ex_style, ", ", text_or_null(class_name), ", ",
           text_or_null(window_name), ", ", hex(style), ", ", x, ", ", y, ", ", width, ", ", height,
           ", ", parent, ", ", menu, ", ", instance, ", ", param, ")");
    return the_window;
}

HDC GetDC(HWND window) {
    record("GetDC(", window, ")");
    return the_device_context;
}

int ShowCursor(BOOL show) {
    record("ShowCursor(", show, ")");
    // Mimics a display count that starts at 0: showing gives 0, hiding gives -1.
    return show ? 0 : -1;
}

// The first read returns window_rect; after that window_rect holds window_rect_after_first_read,
// so every later read returns the moved rectangle.
BOOL GetWindowRect(HWND window, RECT* rect) {
    record("GetWindowRect(", window, ")");
    *rect = recorder().window_rect;
    // From here on the window is somewhere else; the host must not notice.
    recorder().window_rect = recorder().window_rect_after_first_read;
    return TRUE;
}

// Logs the size the host passes in, which is the previous frame's size, then replaces it with the
// next scripted one. With the script {800x600, 640x480}, the second call logs 800x600 and hands
// back 640x480. Once the queue is empty the size is left as it is. Only right and bottom appear in
// the log.
void follow_window_size(HWND window, RECT* size) {
    record("follow_window_size(", window, ", ", size->right, "x", size->bottom, ")");
    auto& sizes = recorder().sizes_before_frames;
    if (sizes.empty()) return;
    *size = sizes.front();
    sizes.pop_front();
}

// An empty queue answers 0, which the host takes as no key, so a test that never scripts a
// non-zero state keeps its loop running.
SHORT GetAsyncKeyState(int virtual_key) {
    record("GetAsyncKeyState(", hex(virtual_key), ")");
    auto& states = recorder().key_states;
    if (states.empty()) return 0;
    const SHORT state = states.front();
    states.pop_front();
    return state;
}

int ChoosePixelFormat(HDC device_context, const PIXELFORMATDESCRIPTOR* request) {
    record("ChoosePixelFormat(", device_context, ", ", describe(*request), ")");
    // The same format is returned whatever the request.
    return RecordingPlatform::pixel_format;
}

BOOL SetPixelFormat(HDC device_context, int format, const PIXELFORMATDESCRIPTOR* request) {
    record("SetPixelFormat(", device_context, ", ", format, ", ", describe(*request), ")");
    return TRUE;
}

HGLRC wglCreateContext(HDC device_context) {
    record("wglCreateContext(", device_context, ")");
    return the_context;
}

BOOL wglMakeCurrent(HDC device_context, HGLRC context) {
    record("wglMakeCurrent(", device_context, ", ", context, ")");
    return TRUE;
}

PROC wglGetProcAddress(LPCSTR name) {
    record("wglGetProcAddress(", name, ")");
    // Checked before the table, so even a name the table has can be made to come back null.
    if (recorder().missing_entry_point == name) return nullptr;
    for (const EntryPoint& entry : entry_points)
        if (std::string(entry.name) == name) return entry.address;
    return nullptr;
}

BOOL SwapBuffers(HDC device_context) {
    record("SwapBuffers(", device_context, ")");
    return TRUE;
}

// Returns the current reading and then advances it: with step 100 at frequency 1000, each reading
// is 0.1 s after the one before.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    record("QueryPerformanceCounter()");
    count->QuadPart = recorder().counter;
    recorder().counter += recorder().counter_step;
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    record("QueryPerformanceFrequency()");
    frequency->QuadPart = recorder().frequency;
    return TRUE;
}

// Throws instead of returning, so no host code after the call runs; run_host_until_exit catches it
// and reads the code.
void ExitProcess(UINT exit_code) {
    record("ExitProcess(", exit_code, ")");
    throw ProcessExit{exit_code};
}

// OpenGL 1.1 immediate mode, which the host calls directly.
void glBegin(GLenum mode) { record("glBegin(", mode, ")"); }
// Logs only the two components the host passes per vertex.
void glVertex2fv(const GLfloat* vertex) { record("glVertex2fv(", vertex[0], ", ", vertex[1], ")"); }
void glEnd() { record("glEnd()"); }

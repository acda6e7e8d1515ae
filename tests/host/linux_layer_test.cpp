// The Linux platform layer on a real X server: run under
// tests/e2e/with_x_server.sh, which starts one of 800x600 for it, bare for
// the tests LinuxLayer.* and with a window manager for UnderWindowManager.*.
#include <gtest/gtest.h>

#include <GL/glx.h>

#include <X11/Xatom.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/linux/x11/x11_handles.h"
#include "host/linux/x11/x11_session.h"
#include "host/platform.h"

namespace {

const PIXELFORMATDESCRIPTOR request = {
    sizeof(PIXELFORMATDESCRIPTOR), 1, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER,
    PFD_TYPE_RGBA, 32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0, PFD_MAIN_PLANE, 0, 0, 0, 0};

HWND full_screen_window() {
    static HWND window = CreateWindowExA(0, "edit", nullptr, WS_POPUP | WS_VISIBLE | WS_MAXIMIZE,
                                         0, 0, 1024, 768, nullptr, nullptr, nullptr, nullptr);
    return window;
}

// The rectangle the frame loop reads: the whole 800x600 screen.
void expect_whole_screen(HWND window) {
    RECT rect;
    ASSERT_TRUE(GetWindowRect(window, &rect));
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 800);
    EXPECT_EQ(rect.bottom, 600);
}

int config_attribute(HDC device_context, int format, int name) {
    int count = 0, value = 0;
    Display* display = x11_device_context_of(device_context)->display;
    GLXFBConfig* configs = glXGetFBConfigs(display, DefaultScreen(display), &count);
    glXGetFBConfigAttrib(display, configs[format - 1], name, &value);
    XFree(configs);
    return value;
}

// A key event from another client, as a user's press would come.
void run(const char* command) { ASSERT_EQ(std::system(command), 0) << command; }

// What the next frame's poll sees: everything the server did before now.
SHORT poll_escape() {
    XSync(x11_session().display, False);
    return GetAsyncKeyState(VK_ESCAPE);
}

TEST(LinuxLayer, MaximisedPopupCoversTheScreenAndIsOnItBeforeAnyDrawing) {
    HWND window = full_screen_window();
    expect_whole_screen(window);

    XWindowAttributes attributes;
    XGetWindowAttributes(x11_session().display, x11_window_of(window)->window, &attributes);
    EXPECT_EQ(attributes.map_state, IsViewable);
    EXPECT_TRUE(attributes.override_redirect) << "a window manager would frame or move it";
}

TEST(LinuxLayer, PixelFormatIsTheClosestTheServerOffers) {
    HDC device_context = GetDC(full_screen_window());
    const int format = ChoosePixelFormat(device_context, &request);
    ASSERT_GT(format, 0);
    EXPECT_TRUE(config_attribute(device_context, format, GLX_DOUBLEBUFFER));
    EXPECT_TRUE(config_attribute(device_context, format, GLX_RENDER_TYPE) & GLX_RGBA_BIT);
    // The server's deepest depth buffer, 24 bits, is as close to 32 as it gets.
    EXPECT_EQ(config_attribute(device_context, format, GLX_DEPTH_SIZE), 24);
    EXPECT_EQ(static_cast<VisualID>(config_attribute(device_context, format, GLX_VISUAL_ID)),
              x11_device_context_of(device_context)->visual);

    EXPECT_FALSE(SetPixelFormat(device_context, 0, &request));
    ASSERT_TRUE(SetPixelFormat(device_context, format, &request));
    ASSERT_TRUE(wglMakeCurrent(device_context, wglCreateContext(device_context)));
    EXPECT_GE(std::atof(reinterpret_cast<const char*>(glGetString(GL_VERSION))), 2.0);
    EXPECT_NE(wglGetProcAddress("glCreateProgram"), nullptr);
}

TEST(LinuxLayer, EscapePollSeesAPressBetweenPollsAndAHeldKey) {
    full_screen_window();
    EXPECT_EQ(poll_escape(), 0);

    // Pressed and released between two polls: reported once, by the low bit.
    run("xdotool key Escape");
    EXPECT_EQ(poll_escape(), 1);
    EXPECT_EQ(poll_escape(), 0);

    // Held: the top bit, as long as it is down.
    run("xdotool keydown Escape");
    EXPECT_EQ(poll_escape() & 0x8000, 0x8000);
    EXPECT_EQ(poll_escape() & 0x8000, 0x8000);
    run("xdotool keyup Escape");
    EXPECT_EQ(poll_escape(), 0);

    // Other keys are not Escape.
    run("xdotool key space");
    EXPECT_EQ(poll_escape(), 0);
}

Atom atom(const char* name) { return XInternAtom(x11_session().display, name, False); }

std::vector<Atom> window_state(Window window) {
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char* value = nullptr;
    std::vector<Atom> state;
    if (XGetWindowProperty(x11_session().display, window, atom("_NET_WM_STATE"), 0, 32, False,
                           XA_ATOM, &type, &format, &count, &remaining, &value) == Success &&
        value)
        state.assign(reinterpret_cast<Atom*>(value), reinterpret_cast<Atom*>(value) + count);
    if (value) XFree(value);
    return state;
}

TEST(UnderWindowManager, MaximisedPopupIsAManagedFocusedFullScreenWindow) {
    HWND window = full_screen_window();
    const Window x11_window = x11_window_of(window)->window;
    // The rectangle is the whole screen as soon as the window is made.
    expect_whole_screen(window);

    Display* display = x11_session().display;
    XWindowAttributes attributes;
    XGetWindowAttributes(display, x11_window, &attributes);
    EXPECT_EQ(attributes.map_state, IsViewable);
    EXPECT_FALSE(attributes.override_redirect) << "it would never get the keyboard focus";
    const std::vector<Atom> state = window_state(x11_window);
    EXPECT_NE(std::find(state.begin(), state.end(), atom("_NET_WM_STATE_FULLSCREEN")),
              state.end());

    // The manager hands the focus over on its own time; a second is plenty.
    Window focus = None;
    for (int attempt = 0; attempt < 100 && focus != x11_window; ++attempt) {
        int revert;
        XGetInputFocus(display, &focus, &revert);
        if (focus != x11_window) usleep(10000);
    }
    EXPECT_EQ(focus, x11_window);
}

TEST(LinuxLayer, CounterIsMonotonicNanoseconds) {
    LARGE_INTEGER frequency, first, second;
    QueryPerformanceFrequency(&frequency);
    EXPECT_EQ(frequency.QuadPart, 1000000000);
    QueryPerformanceCounter(&first);
    QueryPerformanceCounter(&second);
    EXPECT_GE(second.QuadPart, first.QuadPart);
}

}  // namespace

// The screen-saver front on Windows: the command line the system gives a
// saver, its windows (one per monitor or one over the whole virtual screen,
// or a child of the settings dialog's preview box), its message pump and the
// input that ends it. The drawing is the programs' own: the same record,
// surface and frame step.
//
//   /s            full screen, topmost, cursor hidden: each monitor its own
//                 picture at its own size (or, where the user chose so, one
//                 picture across the virtual screen), all at one effect time,
//                 and black wherever the virtual screen has no monitor; any
//                 key, mouse button, wheel turn or pointer movement of more
//                 than 5 pixels ends it (code 0); while one of ours runs full
//                 screen, another /s ends at once (code 0) and leaves it be
//   /p HWND       (or /p:HWND) draws into a child filling HWND's client area
//                 until that window goes away
//   /c[:HWND]     and no argument: a message box, titled with the saver's
//                 name and owned by HWND if given, shows the current choice
//                 for several monitors and offers Yes (one picture on each),
//                 No (one across all) and Cancel (no change); the choice is
//                 the user's, kept for the five savers in one file of the
//                 user's profile
//   /a, unknown   exit code 0 at once; a malformed HWND: exit code 1
#include "effects/catalogue.h"
#include "host/display_surface.h"
#include "host/frame_step.h"
#include "host/host.h"
#include "host/program_entry.h"

namespace {

const char class_name[] = "plasma saver";
// The full-screen saver's window name, whichever of ours it is.
const char full_screen_name[] = "plasma full screen";
const LONG movement_threshold = 5;

// The one setting of the five savers, in a file of the user's own profile:
// [savers] across monitors=1 draws one picture across the virtual screen,
// anything else one picture on each monitor.
const char setting_file[] = "%APPDATA%\\plasma savers.ini";
const char setting_section[] = "savers";
const char setting_key[] = "across monitors";

// The settings dialog's text for each current choice: the current one,
// then what its buttons do.
#define CHOICE_BUTTONS                      \
    "Yes: one picture on each monitor\n"    \
    "No: one picture across all monitors\n" \
    "Cancel: no change"
const char* const choice_texts[2] = {
    "Now: one picture on each monitor.\n\n" CHOICE_BUTTONS,
    "Now: one picture across all monitors.\n\n" CHOICE_BUTTONS,
};

// Monitors beyond this many get no window of their own: the backdrop over
// the virtual screen leaves them black.
const int most_monitors = 16;

// A window drawn with the effect, and its size in pixels.
struct Picture {
    DisplaySurface surface;
    RECT size;
};

struct Pictures {
    int count;
    Picture list[most_monitors];
};

// The command line after the program's own name, which may be quoted.
const char* arguments() {
    const char* at = GetCommandLineA();
    if (*at == '"') {
        for (++at; *at && *at != '"'; ++at) {}
        if (*at) ++at;
    } else {
        while (*at && *at != ' ' && *at != '\t') ++at;
    }
    while (*at == ' ' || *at == '\t') ++at;
    return at;
}

// The window handle after an option: ":HWND" or " HWND", decimal as the
// system writes it. Anything else, trailing spaces apart, ends the process
// with code 1.
HWND window_after(const char* at, bool required) {
    if (*at == ':') ++at;
    while (*at == ' ' || *at == '\t') ++at;
    if (!*at && !required) return nullptr;
    UINT_PTR value = 0;
    const char* digits = at;
    for (; *at >= '0' && *at <= '9'; ++at) value = value * 10 + static_cast<UINT_PTR>(*at - '0');
    while (*at == ' ' || *at == '\t') ++at;
    if (at == digits || *at || value == 0) ExitProcess(1);
    return reinterpret_cast<HWND>(value);
}

// A window of ours over area with the OpenGL surface every picture has.
Picture create_picture(DWORD ex_style, DWORD style, const RECT& area, HWND parent,
                       const char* name) {
    WNDCLASSA window_class = {};
    window_class.style = CS_OWNDC;
    window_class.lpfnWndProc = DefWindowProcA;
    window_class.lpszClassName = class_name;
    RegisterClassA(&window_class);
    const LONG width = area.right - area.left, height = area.bottom - area.top;
    const HWND window = CreateWindowExA(ex_style, class_name, name, style, area.left, area.top,
                                        width, height, parent, nullptr, nullptr, nullptr);
    return {prepare_display_surface(window), {0, 0, width, height}};
}

Picture create_full_screen_picture(const RECT& area, const char* name) {
    return create_picture(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, area, nullptr, name);
}

BOOL CALLBACK add_monitor_picture(HMONITOR, HDC, LPRECT area, LPARAM pictures_address) {
    Pictures& pictures = *reinterpret_cast<Pictures*>(pictures_address);
    pictures.list[pictures.count++] = create_full_screen_picture(*area, nullptr);
    return pictures.count < most_monitors;
}

// The user's choice of one picture across all monitors, and the file that
// keeps it.
struct Setting {
    char file[MAX_PATH];
    bool across;
};

Setting read_setting() {
    Setting setting;
    ExpandEnvironmentStringsA(setting_file, setting.file, MAX_PATH);
    setting.across = GetPrivateProfileIntA(setting_section, setting_key, 0, setting.file) == 1;
    return setting;
}

bool is_input(UINT message) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_XBUTTONDOWN:
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL:
            return true;
    }
    return false;
}

bool pointer_moved_away(const POINT& first) {
    POINT now;
    GetCursorPos(&now);
    const LONG dx = now.x - first.x, dy = now.y - first.y;
    return dx > movement_threshold || dx < -movement_threshold || dy > movement_threshold ||
           dy < -movement_threshold;
}

// Frames until the end, drawn with one rendering context made current on
// each picture in turn: each frame is a round over the pictures at one
// effect time, every picture at its own size, and the clock advances once a
// round. Every round first retrieves and dispatches all
// waiting messages, so the system always sees the saver answer. Full screen,
// input ends it; in a preview only the window going away does (a child goes
// with its parent).
[[noreturn]] void run_saver_loop(const Pictures& pictures, const HGLRC context,
                                 bool full_screen) {
    // A saver has no reason to draw faster than the screen shows: one round
    // per refresh where the driver offers the choice, paced by the first
    // picture's swap alone.
    typedef BOOL(WINAPI * SwapInterval)(int);
    for (int index = 0; index < pictures.count; ++index) {
        wglMakeCurrent(pictures.list[index].surface.device_context, context);
        // Looked up with a context current, as the system requires.
        if (const auto set_swap_interval =
                reinterpret_cast<SwapInterval>(wglGetProcAddress("wglSwapIntervalEXT")))
            set_swap_interval(index == 0);
    }
    const ShaderProgram shader = build_shader_program(SAVER_RECORD.source_text);
    EffectClock clock = start_frames(shader);
    POINT first_pointer;
    GetCursorPos(&first_pointer);

    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (full_screen && is_input(message.message)) ExitProcess(0);
            DispatchMessageA(&message);
        }
        if (!IsWindow(pictures.list[0].surface.window) ||
            (full_screen && pointer_moved_away(first_pointer)))
            ExitProcess(0);
        for (int index = 0; index < pictures.count; ++index) {
            const Picture& picture = pictures.list[index];
            wglMakeCurrent(picture.surface.device_context, context);
            render_frame_into(shader, picture.size);
            SwapBuffers(picture.surface.device_context);
        }
        send_next_effect_time(shader, clock, SAVER_RECORD.speed_factor);
    }
}

}  // namespace

PROGRAM_ENTRY {
    const char* at = arguments();
    if (!*at) at = "/c";
    if (*at != '/' && *at != '-') ExitProcess(0);
    const char option = static_cast<char>(at[1] | 0x20);
    at += 2;
    // Read once here for /s and /c alike.
    const Setting setting = read_setting();
    Pictures pictures;
    pictures.count = 1;

    if (option == 's' && (!*at || *at == ' ' || *at == '\t')) {
        // A second full-screen saver would take the focus from the first,
        // which then no longer sees the keys that should end it.
        if (FindWindowA(class_name, full_screen_name)) ExitProcess(0);
        // The backdrop covers the virtual screen, black where no monitor
        // is; created at the virtual screen's size, as a window maximised
        // from a smaller placement may be clipped to that placement. It is
        // the one picture across all monitors, or lies below one picture a
        // monitor.
        const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
        const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
        const RECT screen = {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                             top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
        pictures.list[0] = create_full_screen_picture(screen, full_screen_name);
        const HDC backdrop = pictures.list[0].surface.device_context;
        const HGLRC context = wglCreateContext(backdrop);
        wglMakeCurrent(backdrop, context);
        glClear(GL_COLOR_BUFFER_BIT);
        SwapBuffers(backdrop);
        if (!setting.across) {
            pictures.count = 0;
            EnumDisplayMonitors(nullptr, nullptr, add_monitor_picture,
                                reinterpret_cast<LPARAM>(&pictures));
        }
        // Activated last, so above the backdrop: monitors never overlap.
        SetForegroundWindow(pictures.list[0].surface.window);
        ShowCursor(FALSE);
        run_saver_loop(pictures, context, true);
    }
    if (option == 'p') {
        const HWND parent = window_after(at, true);
        RECT area;
        if (!GetClientRect(parent, &area)) ExitProcess(1);
        pictures.list[0] = create_picture(0, WS_CHILD | WS_VISIBLE, area, parent, nullptr);
        const HDC preview = pictures.list[0].surface.device_context;
        run_saver_loop(pictures, wglCreateContext(preview), false);
    }
    if (option == 'c') {
        const int answer = MessageBoxA(window_after(at, false), choice_texts[setting.across],
                                       SAVER_NAME,
                                       MB_YESNOCANCEL | MB_ICONQUESTION |
                                           (setting.across ? MB_DEFBUTTON2 : MB_DEFBUTTON1));
        if (answer != IDCANCEL)
            WritePrivateProfileStringA(setting_section, setting_key, answer == IDNO ? "1" : "0",
                                       setting.file);
    }
    ExitProcess(0);
}

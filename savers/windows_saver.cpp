// The screen-saver front on Windows: the command line the system gives a
// saver, its window (the whole virtual screen, or a child of the settings
// dialog's preview box), its message pump and the input that ends it. The
// drawing is the programs' own: the same record, surface and frame step.
//
//   /s            full screen, topmost, cursor hidden; any key, mouse button,
//                 wheel turn or pointer movement of more than 5 pixels ends it
//                 (code 0); while one of ours runs full screen, another /s
//                 ends at once (code 0) and leaves it be
//   /p HWND       (or /p:HWND) draws into a child filling HWND's client area
//                 until that window goes away
//   /c[:HWND]     and no argument: a message box, titled with the saver's
//                 name, says there is nothing to configure, owned by HWND if
//                 given
//   /a, unknown   exit code 0 at once; a malformed HWND: exit code 1
#include "effects/catalogue.h"
#include "host/host.h"
#include "host/program_entry.h"

namespace {

const char class_name[] = "plasma saver";
// The full-screen saver's window name, whichever of ours it is.
const char full_screen_name[] = "plasma full screen";
const LONG movement_threshold = 5;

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

HWND create_saver_window(DWORD ex_style, DWORD style, const RECT& area, HWND parent,
                         const char* name) {
    WNDCLASSA window_class = {};
    window_class.style = CS_OWNDC;
    window_class.lpfnWndProc = DefWindowProcA;
    window_class.lpszClassName = class_name;
    RegisterClassA(&window_class);
    return CreateWindowExA(ex_style, class_name, name, style, area.left, area.top,
                           area.right - area.left, area.bottom - area.top, parent, nullptr,
                           nullptr, nullptr);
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

// Frames until the end: every frame first retrieves and dispatches all waiting
// messages, so the system always sees the saver answer. Full screen, input
// ends it; in a preview only the window going away does (a child goes with
// its parent).
[[noreturn]] void run_saver_loop(const DisplaySurface& surface, bool full_screen) {
    // A saver has no reason to draw faster than the screen shows: one frame
    // per refresh where the driver offers the choice.
    typedef BOOL(WINAPI * SwapInterval)(int);
    if (const auto set_swap_interval =
            reinterpret_cast<SwapInterval>(wglGetProcAddress("wglSwapIntervalEXT")))
        set_swap_interval(1);
    const ShaderProgram shader = build_shader_program(SAVER_RECORD.source_text);
    EffectClock clock = start_frames(shader);
    RECT size;
    GetClientRect(surface.window, &size);
    POINT first_pointer;
    GetCursorPos(&first_pointer);

    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (full_screen && is_input(message.message)) ExitProcess(0);
            DispatchMessageA(&message);
        }
        if (!IsWindow(surface.window) || (full_screen && pointer_moved_away(first_pointer)))
            ExitProcess(0);
        draw_frame(surface, shader, clock, SAVER_RECORD.speed_factor, size);
    }
}

}  // namespace

PROGRAM_ENTRY {
    const char* at = arguments();
    if (!*at) at = "/c";
    if (*at != '/' && *at != '-') ExitProcess(0);
    const char option = static_cast<char>(at[1] | 0x20);
    at += 2;

    if (option == 's' && (!*at || *at == ' ' || *at == '\t')) {
        // A second full-screen saver would take the focus from the first,
        // which then no longer sees the keys that should end it.
        if (FindWindowA(class_name, full_screen_name)) ExitProcess(0);
        // Created at the virtual screen's size: a window maximised from a
        // smaller placement may be clipped to that placement.
        const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
        const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
        const RECT screen = {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                             top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
        const HWND window =
            create_saver_window(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, screen, nullptr,
                                full_screen_name);
        const DisplaySurface surface = attach_rendering_context(window);
        SetForegroundWindow(window);
        ShowCursor(FALSE);
        run_saver_loop(surface, true);
    }
    if (option == 'p') {
        const HWND parent = window_after(at, true);
        RECT area;
        if (!GetClientRect(parent, &area)) ExitProcess(1);
        const HWND window = create_saver_window(0, WS_CHILD | WS_VISIBLE, area, parent, nullptr);
        run_saver_loop(attach_rendering_context(window), false);
    }
    if (option == 'c') {
        MessageBoxA(window_after(at, false), "This screen saver has no settings.", SAVER_NAME,
                    MB_OK | MB_ICONINFORMATION);
    }
    ExitProcess(0);
}

// The other side of a Windows screen saver in the tests, run under Wine in a
// process of its own, as the settings dialog and the system are.
//
//   saver_peer parent WIDTH HEIGHT STOP_FILE
//       shows a WIDTHxHEIGHT window (client area, at 100,80), prints its
//       handle and the client area's screen position as "HWND X Y"; once
//       STOP_FILE exists, prints the client size of its first child window as
//       "child WxH" (or "no child"), destroys the window and exits 0.
//   saver_peer ping CLASS
//       sends WM_NULL to the window of class CLASS with a 1 s time-out;
//       exit 0 when it was answered in time, 1 when not, 2 when no such window.
//   saver_peer dismiss CLASS TITLE
//       finds the top-level window of that class and title, prints
//       "owner=HWND" (0 without owner) and presses its Cancel button; exit 2
//       when there is no such window.
//   saver_peer text CLASS TITLE
//       prints the first line of the message in the top-level window of that
//       class and title (a message box: the text of its first child of class
//       Static that has one); exit 2 when there is no such window or text.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int show_parent(int width, int height, const char* stop_file) {
    WNDCLASSA window_class = {};
    window_class.lpfnWndProc = DefWindowProcA;
    window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    window_class.lpszClassName = "saver peer";
    RegisterClassA(&window_class);
    HWND window = CreateWindowExA(0, "saver peer", "saver peer", WS_POPUP | WS_VISIBLE, 100, 80,
                                  width, height, nullptr, nullptr, nullptr, nullptr);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    std::printf("%lu %ld %ld\n", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window)),
                origin.x, origin.y);
    std::fflush(stdout);
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        if (GetFileAttributesA(stop_file) != INVALID_FILE_ATTRIBUTES) break;
        Sleep(20);
    }
    RECT child_area;
    HWND child = GetWindow(window, GW_CHILD);
    if (child && GetClientRect(child, &child_area))
        std::printf("child %ldx%ld\n", child_area.right, child_area.bottom);
    else
        std::printf("no child\n");
    std::fflush(stdout);
    DestroyWindow(window);
    // Keeps answering for a moment, so that the saver sees the window go
    // away rather than the process.
    for (int i = 0; i < 100; ++i) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        Sleep(20);
    }
    return 0;
}

int ping(const char* class_name) {
    HWND window = FindWindowA(class_name, nullptr);
    if (!window) {
        std::printf("no window of class %s\n", class_name);
        return 2;
    }
    DWORD_PTR result = 0;
    const DWORD started = GetTickCount();
    const LRESULT answered =
        SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result);
    std::printf("WM_NULL %s after %lu ms\n", answered ? "answered" : "not answered",
                static_cast<unsigned long>(GetTickCount() - started));
    return answered ? 0 : 1;
}

int dismiss(const char* class_name, const char* title) {
    HWND window = FindWindowA(class_name, title);
    if (!window) return 2;
    std::printf("owner=%lu\n",
                static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(GetWindow(window, GW_OWNER))));
    std::fflush(stdout);
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    return 0;
}

BOOL CALLBACK print_first_text(HWND child, LPARAM printed) {
    char class_name[16], text[512];
    if (!GetClassNameA(child, class_name, sizeof class_name) || lstrcmpiA(class_name, "Static") ||
        !GetWindowTextA(child, text, sizeof text))
        return TRUE;
    text[std::strcspn(text, "\r\n")] = 0;
    std::printf("%s\n", text);
    *reinterpret_cast<bool*>(printed) = true;
    return FALSE;
}

int print_text(const char* class_name, const char* title) {
    HWND window = FindWindowA(class_name, title);
    bool printed = false;
    if (window) EnumChildWindows(window, print_first_text, reinterpret_cast<LPARAM>(&printed));
    return printed ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && !std::strcmp(argv[1], "parent"))
        return show_parent(std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
    if (argc == 3 && !std::strcmp(argv[1], "ping")) return ping(argv[2]);
    if (argc == 4 && !std::strcmp(argv[1], "dismiss")) return dismiss(argv[2], argv[3]);
    if (argc == 4 && !std::strcmp(argv[1], "text")) return print_text(argv[2], argv[3]);
    std::fprintf(stderr,
                 "usage: saver_peer parent W H STOP_FILE | ping CLASS | dismiss CLASS TITLE | "
                 "text CLASS TITLE\n");
    return 2;
}

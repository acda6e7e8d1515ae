#pragma once

// The part of the Win32, WGL and GDI interface that the host calls, with the
// same names, types and values, so that the host source is the same on every
// system. The layer under host/linux implements it over Xlib and GLX or
// Wayland and EGL; the tests implement it again as a recorder.

#include <stdint.h>

#define WINAPI
#define FALSE 0
#define TRUE 1

typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int16_t SHORT;
typedef uint32_t UINT;
typedef int32_t LONG;
typedef int64_t LONGLONG;
typedef void* LPVOID;
typedef const char* LPCSTR;
typedef void (*PROC)(void);

typedef struct HWND__* HWND;
typedef struct HDC__* HDC;
typedef struct HGLRC__* HGLRC;
typedef struct HMENU__* HMENU;
typedef struct HINSTANCE__* HINSTANCE;

typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT;

typedef union _LARGE_INTEGER {
    LONGLONG QuadPart;
} LARGE_INTEGER;

typedef struct tagPIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
} PIXELFORMATDESCRIPTOR;

#define WS_POPUP 0x80000000u
#define WS_VISIBLE 0x10000000u
#define WS_MAXIMIZE 0x01000000u

#define PFD_DOUBLEBUFFER 0x00000001u
#define PFD_DRAW_TO_WINDOW 0x00000004u
#define PFD_SUPPORT_OPENGL 0x00000020u
#define PFD_TYPE_RGBA 0
#define PFD_MAIN_PLANE 0

#define VK_ESCAPE 0x1B

// Windowing and input.
HWND CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);
HDC GetDC(HWND window);
int ShowCursor(BOOL show);
BOOL GetWindowRect(HWND window, RECT* rect);
SHORT GetAsyncKeyState(int virtual_key);

// Pixel formats, rendering contexts and buffer swap.
int ChoosePixelFormat(HDC device_context, const PIXELFORMATDESCRIPTOR* request);
BOOL SetPixelFormat(HDC device_context, int format, const PIXELFORMATDESCRIPTOR* request);
HGLRC wglCreateContext(HDC device_context);
BOOL wglMakeCurrent(HDC device_context, HGLRC context);
PROC wglGetProcAddress(LPCSTR name);
BOOL SwapBuffers(HDC device_context);

// Counter and process.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
[[noreturn]] void ExitProcess(UINT exit_code);

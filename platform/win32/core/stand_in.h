// The state of the Win32 stand-in shared by its files: registered classes, live windows, the
// active and focus windows, and the thread's last error. One thread, so no locking.
#ifndef LUMAVETH_PLATFORM_WIN32_CORE_STAND_IN_H
#define LUMAVETH_PLATFORM_WIN32_CORE_STAND_IN_H

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace win32 {

// Error codes that GetLastError reports, with their Win32 values.
constexpr DWORD errorInvalidHandle = 6;
constexpr DWORD errorInvalidParameter = 87;
constexpr DWORD errorModuleNotFound = 126;
constexpr DWORD errorInvalidWindowHandle = 1400;
constexpr DWORD errorCannotFindWindowClass = 1407;
constexpr DWORD errorClassAlreadyExists = 1410;
constexpr DWORD errorClassDoesNotExist = 1411;
constexpr DWORD errorClassHasWindows = 1412;
constexpr DWORD errorResourceNameNotFound = 1814;
constexpr DWORD errorResourceTypeNotFound = 1813;

// The 32-bit layout of WNDCLASSEXA is 48 bytes; programs written for it pass that size.
constexpr UINT windowClassSize32 = 48;

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR cursor = nullptr;
    int windowCount = 0;
};

struct Window {
    HWND handle = nullptr;
    WindowClass* windowClass = nullptr;
    WNDPROC procedure = nullptr;
    std::string title;
    DWORD style = 0;  // WS_VISIBLE and WS_MINIMIZE are kept here, as Win32 does
    DWORD exStyle = 0;
    RECT rect = {};  // the outer rectangle in screen coordinates, when not minimised
    bool destroying = false;
    void* hostWindow = nullptr;  // the host's own window (an SDL_Window for the SDL host)
};

struct StandIn {
    std::vector<std::unique_ptr<WindowClass>> classes;
    std::vector<std::unique_ptr<Window>> windows;  // live windows in creation order
    HWND activeWindow = nullptr;
    HWND focusWindow = nullptr;
    DWORD lastError = 0;
};

// Classes, windows, activation and the last error: a part of the process state (process_state.h).
StandIn& State();

// What a reset keeps: window handles and class atoms are never given out twice in a process, so a
// handle kept from before a reset names no window after it.
struct Names {
    std::vector<std::string> atomNames;  // lower-case class names by atom - firstClassAtom
    std::uintptr_t lastHandle = 0x10000;
};
Names& LastingNames();
void SetLastError(DWORD error);

// The module handle of the program; instances given as null mean this one.
HINSTANCE ModuleInstance();
HINSTANCE EffectiveInstance(HINSTANCE instance);

// The live window of a handle, or null (the last error is then ERROR_INVALID_WINDOW_HANDLE).
Window* LiveWindow(HWND handle);
Window* LiveWindowQuietly(HWND handle);

// Frame of a style as AdjustWindowRect adds it: left and top negative, right and bottom positive.
RECT FrameOf(DWORD style, bool menu);
bool IsVisible(const Window& window);
bool IsMinimized(const Window& window);
// Client size: the outer size minus the frame; 0 x 0 while minimised.
int ClientWidth(const Window& window);
int ClientHeight(const Window& window);
// Screen position of the client area's top-left corner.
POINT ClientOrigin(const Window& window);

// Calls the window procedure directly, as Win32 sends a message; 0 for a window that is gone.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win32

#endif

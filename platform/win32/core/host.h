// The host seam of the Win32 stand-in: one table of functions per host, as a video driver of SDL
// has. The SDL2 host serves the program on the desktop, the web host serves it in the browser, and
// the headless host serves unit tests. The stand-in keeps
// the Win32 state itself and tells the host only what the real window must show.
#ifndef LUMAVETH_PLATFORM_WIN32_CORE_HOST_H
#define LUMAVETH_PLATFORM_WIN32_CORE_HOST_H

#include <windows.h>

#include <cstdint>

namespace win32 {

struct Window;

// The calls of the stand-in that Win32 lets fail and that a host may refuse.
enum class RefusableCall { RegisterClassEx, UnregisterClass, CreateWindowEx, DestroyWindow };

// Filled by name (designated initialisers), so that no two slots can trade places unseen.
struct Host {
    // Makes the host's window for a stand-in window being created (hidden); false when it cannot.
    bool (*CreateWindow)(Window& window) = nullptr;
    void (*DestroyWindow)(Window& window) = nullptr;
    // Brings the host's window in line with the stand-in's style (frame, resizing) and rectangle.
    void (*ApplyStyle)(Window& window) = nullptr;
    void (*ApplyRect)(Window& window) = nullptr;
    void (*ApplyVisible)(Window& window) = nullptr;
    void (*ApplyTitle)(Window& window) = nullptr;
    void (*ApplyIcon)(Window& window) = nullptr;
    void (*Minimize)(Window& window) = nullptr;
    void (*Restore)(Window& window) = nullptr;
    void (*Raise)(Window& window) = nullptr;
    void (*Focus)(Window& window) = nullptr;
    // Turns the host's pending input into window messages (through input.h).
    void (*PumpEvents)() = nullptr;
    // PeekMessageA found nothing to remove.
    void (*Idle)() = nullptr;
    // A modal message box; returns the button chosen (IDOK, IDYES...).
    int (*MessageBox)(HWND owner, const char* text, const char* caption, UINT type) = nullptr;
    void (*ShowCursor)(bool shown) = nullptr;
    bool (*PerformanceFrequency)(std::int64_t* frequency) = nullptr;
    std::int64_t (*PerformanceCounter)() = nullptr;
    DWORD (*Milliseconds)() = nullptr;
    // The size of the screen top-level windows are placed on; false when there is none to go by
    // (the headless host has one only when a test gives it).
    bool (*ScreenSize)(int* width, int* height) = nullptr;
    // Optional: true when the host refuses the call now (it then fails as Win32 reports it). The
    // SDL and web hosts refuse none and leave it out; the headless host refuses what a test asked
    // to fail.
    bool (*Refuses)(RefusableCall call) = nullptr;
};

// Whether a host's table has every slot but the optional ones (each host's tests check theirs).
constexpr bool IsComplete(const Host& host) {
    return host.CreateWindow && host.DestroyWindow && host.ApplyStyle && host.ApplyRect &&
           host.ApplyVisible && host.ApplyTitle && host.ApplyIcon && host.Minimize && host.Restore &&
           host.Raise && host.Focus && host.PumpEvents && host.Idle && host.MessageBox && host.ShowCursor &&
           host.PerformanceFrequency && host.PerformanceCounter && host.Milliseconds && host.ScreenSize;
}

// The host of the program, defined by the one host library it links: the SDL host for the program
// on the desktop, the web host in the browser, the headless host for unit tests. A program that
// linked two would not link.
const Host& CurrentHost();

// Whether the host refuses the call now.
inline bool Refused(RefusableCall call) {
    const Host& host = CurrentHost();
    return host.Refuses != nullptr && host.Refuses(call);
}

// The clock of the real machine: CLOCK_MONOTONIC in nanoseconds, milliseconds wrapping at 2^32.
bool MonotonicFrequency(std::int64_t* frequency);
std::int64_t MonotonicCounter();
DWORD MonotonicMilliseconds();

}  // namespace win32

#endif

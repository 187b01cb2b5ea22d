// The host seam of the Win32 stand-in: one table of functions per host, as a video driver of SDL
// has. The SDL2 host serves the program; the headless host serves unit tests. The stand-in keeps
// the Win32 state itself and tells the host only what the real window must show.
#ifndef LUMAVETH_PLATFORM_WIN32_HOST_H
#define LUMAVETH_PLATFORM_WIN32_HOST_H

#include <windows.h>

#include <cstdint>

namespace win32 {

struct Window;

struct Host {
    const char* name;
    // Makes the host's window for a stand-in window being created (hidden); false when it cannot.
    bool (*CreateWindow)(Window& window);
    void (*DestroyWindow)(Window& window);
    // Brings the host's window in line with the stand-in's style (frame, resizing) and rectangle.
    void (*ApplyStyle)(Window& window);
    void (*ApplyRect)(Window& window);
    void (*ApplyVisible)(Window& window);
    void (*ApplyTitle)(Window& window);
    void (*ApplyIcon)(Window& window);
    void (*Minimize)(Window& window);
    void (*Restore)(Window& window);
    void (*Raise)(Window& window);
    void (*Focus)(Window& window);
    // Turns the host's pending input into window messages (through input.h).
    void (*PumpEvents)();
    // PeekMessageA found nothing to remove.
    void (*Idle)();
    // A modal message box; returns the button chosen (IDOK, IDYES...).
    int (*MessageBox)(HWND owner, const char* text, const char* caption, UINT type);
    void (*ShowCursor)(bool shown);
    bool (*PerformanceFrequency)(std::int64_t* frequency);
    std::int64_t (*PerformanceCounter)();
    DWORD (*Milliseconds)();
};

// The current host: the SDL host unless headless::Install chose the headless one.
const Host& CurrentHost();
void SetHost(const Host* host);
const Host& SdlHost();

// The clock of the real machine: CLOCK_MONOTONIC in nanoseconds, milliseconds wrapping at 2^32.
bool MonotonicFrequency(std::int64_t* frequency);
std::int64_t MonotonicCounter();
DWORD MonotonicMilliseconds();

}  // namespace win32

#endif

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
    // Whether the next call of that kind may succeed: the SDL host always lets it, the headless
    // host refuses the one a test asked to fail (the call then fails as Win32 reports it).
    bool (*MayRegisterClass)();
    bool (*MayUnregisterClass)();
    bool (*MayCreateWindow)();
    bool (*MayDestroyWindow)();
    // The size of the screen top-level windows are placed on; false when there is none to go by
    // (the headless host has one only when a test gives it).
    bool (*ScreenSize)(int* width, int* height);
};

// The current host: the one SetHost chose (headless::Install chooses the headless one), else the
// default host of the program.
const Host& CurrentHost();
void SetHost(const Host* host);
// Defined by the one host library a program links: the SDL host for the program itself, the
// headless host for unit tests. A program that linked both would not link.
const Host& DefaultHost();

// The clock of the real machine: CLOCK_MONOTONIC in nanoseconds, milliseconds wrapping at 2^32.
bool MonotonicFrequency(std::int64_t* frequency);
std::int64_t MonotonicCounter();
DWORD MonotonicMilliseconds();

}  // namespace win32

#endif

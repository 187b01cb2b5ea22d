// QueryPerformanceFrequency, QueryPerformanceCounter and timeGetTime, from the host's clock, and
// the real machine's clock that the SDL and web hosts use.
#include <windows.h>

#include <ctime>

#include "platform/win32/core/host.h"

namespace win32 {

namespace {

std::int64_t MonotonicNanoseconds() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace

bool MonotonicFrequency(std::int64_t* frequency) {
    *frequency = 1000000000;
    return true;
}

std::int64_t MonotonicCounter() { return MonotonicNanoseconds(); }

// Milliseconds since the machine started, cut to 32 bits: they wrap after 49.7 days, as Win32's do.
DWORD MonotonicMilliseconds() { return static_cast<DWORD>(MonotonicNanoseconds() / 1000000); }

}  // namespace win32

BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    std::int64_t value = 0;
    if (!win32::CurrentHost().PerformanceFrequency(&value)) {
        if (frequency != nullptr) {
            frequency->QuadPart = 0;
        }
        return FALSE;
    }
    if (frequency == nullptr) {
        return FALSE;
    }
    frequency->QuadPart = value;
    return TRUE;
}

BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (count == nullptr) {
        return FALSE;
    }
    std::int64_t frequency = 0;
    const win32::Host& host = win32::CurrentHost();
    if (!host.PerformanceFrequency(&frequency)) {
        count->QuadPart = 0;
        return FALSE;
    }
    count->QuadPart = host.PerformanceCounter();
    return TRUE;
}

DWORD WINAPI timeGetTime(void) { return win32::CurrentHost().Milliseconds(); }

// The scripted headless host of the Win32 stand-in, for unit tests: no display, queued input,
// answers for message boxes, a record of every box, failures on demand and a clock set by hand.
#ifndef LUMAVETH_PLATFORM_WIN32_HEADLESS_HEADLESS_HOST_H
#define LUMAVETH_PLATFORM_WIN32_HEADLESS_HEADLESS_HOST_H

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/core/host.h"

namespace headless {

// Resets the whole stand-in and the headless host (the host of the tests): no classes, no windows,
// empty queue, no recorded boxes, no queued answers or failures, cursor counter 0, clock reset
// (performance counter available at 1,000,000 ticks per second, counter 0, milliseconds 0).
void Install();

struct MessageBoxShown {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};
// Every box shown since Install (or ClearMessageBoxes), in order.
const std::vector<MessageBoxShown>& MessageBoxes();
void ClearMessageBoxes();
// Answers for the next boxes, first in first out. Without a queued answer a box returns its
// default button (IDOK for MB_OK, IDYES for MB_YESNO, ...).
void AnswerNextMessageBox(int answer);

// The next call of that kind fails as Win32 reports it (zero atom, null window, FALSE).
using Failure = win32::RefusableCall;
void FailNext(Failure failure);

// The screen windows are placed on (none after Install): with one, CreateWindowExA limits a framed
// top-level window to the largest tracking size, as Win32 does.
void SetScreenSize(int width, int height);

// Host input, turned into window messages when PeekMessageA next polls the host, exactly as the
// SDL host turns real events into them. Keys go to the focused window.
void PressKey(int virtualKey);     // WM_KEYDOWN; pressing a held key again is an auto-repeat
void ReleaseKey(int virtualKey);   // WM_KEYUP
void PressSysKey(int virtualKey);  // with Alt held: WM_SYSKEYDOWN, then WM_SYSKEYUP on release
void ReleaseSysKey(int virtualKey);
void MouseButton(int virtualKey, bool down);     // VK_LBUTTON or VK_RBUTTON
void Wheel(int delta);                           // WM_MOUSEWHEEL with this delta (120 = one notch up)
void CloseButton();                              // WM_CLOSE, as the title bar's close button
void Minimize();                                 // WM_ACTIVATE with the minimised flag, WM_SIZE 0 x 0
void Restore();                                  // WM_ACTIVATE active, WM_SIZE with the client size
void Resize(int clientWidth, int clientHeight);  // WM_SIZE
void LoseFocus();                                // releases held keys (WM_KEYUP each), WM_ACTIVATE inactive

// Called whenever PeekMessageA finds nothing to remove (once per pass of a main loop), with the
// count of such polls so far, starting at 0. Input queued by the hook is seen by the next poll.
void OnIdle(std::function<void(int idlePass)> hook);

// Clock of QueryPerformanceFrequency / QueryPerformanceCounter and timeGetTime.
void SetPerformanceCounter(bool available, std::int64_t frequency = 1000000);
void SetCounter(std::int64_t value);
void AdvanceCounter(std::int64_t ticks);
void SetMilliseconds(std::uint32_t value);

// ShowCursor's display counter.
int CursorDisplayCount();

// Live windows, in creation order, and the window with the keyboard focus (null for none).
std::vector<HWND> Windows();
HWND FocusedWindow();

}  // namespace headless

#endif

// What the OpenGL device asks of its host through the bridge, in the browser. The windows' WebGL
// contexts are made with the attributes of the desktop windows (web_video.cpp); a page has no
// window manager to work around; a page can read no pixels but its own, so the desktop cannot be
// read and the device puts the front buffer together from the canvas's last frame.
#include "platform/win32/bridge/sdl_bridge.h"
#include "platform/win32/core/input.h"
#include "platform/win32/web/web_window.h"

namespace win32 {
bool StartSdlVideo() { return true; }
}  // namespace win32

void SetSdlGlAttributes() {}

bool CoverDisplayByHand(SDL_Window*, int, WindowGeometry*) { return false; }
void PlaceWindowBack(SDL_Window*, const WindowGeometry&) {}

void ReportWindowOverDisplay(SDL_Window* window, int) {
    const HWND handle = HwndFromSdlWindow(window);
    if (handle != nullptr) win32::input::Moved(handle, 0, 0);
}

bool DesktopCaptureAvailable(SDL_Window*) { return false; }
bool CaptureDesktop(SDL_Window*, int, int, BYTE*, int) { return false; }
bool CaptureWindow(SDL_Window*, int, int, BYTE*, int) { return false; }

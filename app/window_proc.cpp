// The window procedure of the class "DX": it only records input for the main loop and the frame
// drawing, which look at keyDown, keyPressed and windowActive once per pass.
#include "app/window_proc.h"

#include <cstring>

#include "display/display.h"

BYTE keyDown[256] = {};
BYTE keyPressed[256] = {};
BYTE windowActive = 1;

namespace {

constexpr int wheelUpEntry = 0x7C;    // shared with VK_F13
constexpr int wheelDownEntry = 0x7D;  // shared with VK_F14

// Windows sends virtual-key codes below 256; anything larger has no entry and is ignored. A press
// is also latched until the end of the pass, so that its key-up in the same drain cannot undo it.
void SetKey(WPARAM virtualKey, BYTE down) {
    if (virtualKey < sizeof(keyDown)) {
        keyDown[virtualKey] = down;
        if (down) {
            keyPressed[virtualKey] = 1;
        }
    }
}

}  // namespace

void EndKeyPass() { std::memset(keyPressed, 0, sizeof(keyPressed)); }

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
            // The high word is the minimised flag; losing the focus alone keeps the frames coming.
            windowActive = HIWORD(wParam) == 0 ? 1 : 0;
            return 0;
        case WM_SYSCOMMAND:
            // Neither the screen saver nor monitor power-off may start while the program runs.
            if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) {
                return 0;
            }
            break;
        case WM_CLOSE:
            PostQuitMessage(0);
            return 0;
        case WM_KEYDOWN:
            SetKey(wParam, 1);
            return 0;
        case WM_KEYUP:
            SetKey(wParam, 0);
            return 0;
        case WM_LBUTTONDOWN:
            keyDown[VK_LBUTTON] = 1;
            return 0;
        case WM_LBUTTONUP:
            keyDown[VK_LBUTTON] = 0;
            return 0;
        case WM_RBUTTONDOWN:
            keyDown[VK_RBUTTON] = 1;
            return 0;
        case WM_RBUTTONUP:
            keyDown[VK_RBUTTON] = 0;
            return 0;
        case WM_MOUSEWHEEL: {
            // Only a delta of exactly one notch either way (after truncation) is recorded.
            const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
            if (notches == 1) {
                keyDown[wheelUpEntry] = 1;
            } else if (notches == -1) {
                keyDown[wheelDownEntry] = 1;
            }
            break;
        }
        case WM_SIZE:
            // Sizes arriving while the display is built or torn down have no scene to follow them.
            if (scene != nullptr) {
                SetProjection(LOWORD(lParam), HIWORD(lParam));
            }
            return 0;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// DefWindowProcA: the default processing of the messages the stand-in's windows receive.
//
// [X] WM_NCCREATE: TRUE (creation goes on); WM_NCACTIVATE: TRUE
// [X] WM_CLOSE: DestroyWindow
// [X] WM_SYSKEYDOWN with Alt+F4: WM_SYSCOMMAND SC_CLOSE
// [X] WM_SYSCOMMAND: SC_CLOSE sends WM_CLOSE; SC_MINIMIZE and SC_RESTORE minimise and restore
// [X] WM_WINDOWPOSCHANGED: WM_MOVE and WM_SIZE for what changed
// [X] everything else: 0
#include "platform/win32/core/stand_in.h"
#include "platform/win32/core/window_state.h"

namespace {

constexpr LPARAM altContextBit = LPARAM{1} << 29;

}  // namespace

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE:
        case WM_NCACTIVATE:
            return TRUE;
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_SYSKEYDOWN:
            if (wParam == VK_F4 && (lParam & altContextBit)) {
                SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            return 0;
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
                case SC_CLOSE:
                    SendMessageA(window, WM_CLOSE, 0, 0);
                    break;
                case SC_MINIMIZE:
                    ShowWindow(window, SW_MINIMIZE);
                    break;
                case SC_RESTORE:
                    ShowWindow(window, SW_RESTORE);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_WINDOWPOSCHANGED: {
            const auto* position = reinterpret_cast<const win32::WindowPos*>(lParam);
            if (position == nullptr) {
                return 0;
            }
            if (!(position->flags & SWP_NOMOVE)) {
                win32::SendMove(window);
            }
            if (!(position->flags & SWP_NOSIZE)) {
                win32::SendSize(window);
            }
            return 0;
        }
        default:
            return 0;
    }
}

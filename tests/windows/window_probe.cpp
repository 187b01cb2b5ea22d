// A small Windows program the end-to-end tests run beside lumaveth.exe under Wine, to see what only
// Win32 can tell: the window's class and client area, and the texts of a message box.
//   window_probe window CLASS TITLE  prints "client X Y WIDTH HEIGHT" (screen coordinates)
//   window_probe dialog TITLE        prints each text of the message box with that title, one a line
// Exit code 0 when the window was found, 1 when not, 2 for a bad command line.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

BOOL CALLBACK PrintChildText(HWND child, LPARAM) {
    char text[512] = {};
    if (GetWindowTextA(child, text, sizeof text) > 0) {
        std::printf("%s\n", text);
    }
    return TRUE;
}

int ProbeWindow(const char* className, const char* title) {
    HWND window = FindWindowA(className, title);
    if (window == nullptr) return 1;
    RECT client = {};
    POINT origin = {0, 0};
    if (!GetClientRect(window, &client) || !ClientToScreen(window, &origin)) return 1;
    std::printf("client %ld %ld %ld %ld\n", origin.x, origin.y, client.right - client.left,
                client.bottom - client.top);
    return 0;
}

int ProbeDialog(const char* title) {
    HWND dialog = FindWindowA("#32770", title);  // the window class of dialog boxes
    if (dialog == nullptr) return 1;
    EnumChildWindows(dialog, PrintChildText, 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int result = 2;
    if (argc == 4 && std::strcmp(argv[1], "window") == 0) {
        result = ProbeWindow(argv[2], argv[3]);
    } else if (argc == 3 && std::strcmp(argv[1], "dialog") == 0) {
        result = ProbeDialog(argv[2]);
    }
    std::fflush(stdout);
    return result;
}

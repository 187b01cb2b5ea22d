// A small Windows program the end-to-end tests run beside lumaveth.exe under Wine, to see what only
// Win32 can tell: the window's class and client area, and the texts of a message box.
//   window_probe window CLASS TITLE  prints "client X Y WIDTH HEIGHT" (screen coordinates), then
//                                    "icon_resource N": 1 when the window's executable holds icon 101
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
    // The program's icon comes from its own resources: group icon 101 in the executable's file.
    bool iconResource = false;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    char path[MAX_PATH] = {};
    DWORD length = sizeof path;
    if (handle != nullptr && QueryFullProcessImageNameA(handle, 0, path, &length)) {
        HMODULE module = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        if (module != nullptr) {
            iconResource = FindResourceA(module, MAKEINTRESOURCEA(101), MAKEINTRESOURCEA(14)) !=
                           nullptr;  // RT_GROUP_ICON
            FreeLibrary(module);
        }
    }
    if (handle != nullptr) CloseHandle(handle);
    std::printf("icon_resource %d\n", iconResource ? 1 : 0);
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

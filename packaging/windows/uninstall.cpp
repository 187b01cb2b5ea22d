// uninstall.exe, what the list of installed programs runs to remove Lumaveth (with /S when quiet):
// a front for the setup's own uninstaller, which lies beside it as uninstall.dat.
//
// An uninstaller cannot remove its own running file, so it has to run from a copy elsewhere; one
// that starts its copy and ends at once tells its caller nothing of what the copy did. This front
// copies uninstall.dat into %TEMP%, runs the copy on this folder (its arguments, such as /S and
// /RemoveUserData, then _?=folder), waits for it and ends with its exit code: 0 when Lumaveth was
// removed, 2 when the uninstaller refused (Lumaveth runs) and nothing was removed, 1 when it was
// cancelled on its pages. The copy is deleted afterwards (or at the next restart if it cannot be).
//
// The uninstaller removes everything of the setup's but this front, which runs; after a removal
// the front moves its own file out of the folder (a running program's file can be renamed, not
// deleted) into %TEMP%, where it is deleted at the next restart if Windows lets this user ask for
// that, and removes the folder if nothing else is left in it. Should it not get out of the folder,
// it asks for its removal at the next restart and says so; should even that be refused, it names
// the file left and ends with exit code 3. When the uninstaller cannot be started a message box
// says why (none under /S) and the exit code is 2, nothing removed.
#include <windows.h>

#include <string>

#include "packaging/windows/system_message.h"

namespace {

constexpr wchar_t title[] = L"Lumaveth";
constexpr int exitNothingRemoved = 2;
constexpr int exitFrontLeft = 3;

void Tell(bool silent, const std::wstring& text, UINT icon) {
    if (!silent) MessageBoxW(nullptr, text.c_str(), title, MB_OK | icon | MB_SETFOREGROUND);
}

int Fail(bool silent, const std::wstring& what, const std::wstring& path, DWORD error) {
    Tell(silent, what + L"\n\n" + path + L"\n\n" + SystemMessage(error), MB_ICONERROR);
    return exitNothingRemoved;
}

std::wstring OwnPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return L"";
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring TempFolder() {
    wchar_t path[MAX_PATH + 1] = {};
    DWORD length = GetTempPathW(MAX_PATH + 1, path);
    if (length == 0 || length > MAX_PATH) return L"";
    std::wstring folder(path, length);
    if (folder.back() != L'\\') folder += L'\\';
    return folder;
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// The arguments of this process's command line as they were given, without the program's name;
// a _?= of the caller's and whatever follows it is left out (the uninstaller is told this
// folder, and it takes only the first _?=).
std::wstring OwnArguments() {
    const wchar_t* line = GetCommandLineW();
    if (*line == L'"') {
        ++line;
        while (*line != L'\0' && *line != L'"') ++line;
        if (*line == L'"') ++line;
    } else {
        while (*line != L'\0' && !IsBlank(*line)) ++line;
    }
    std::wstring arguments(line);
    for (size_t at = arguments.find(L"_?="); at != std::wstring::npos; at = arguments.find(L"_?=", at + 1)) {
        if (at == 0 || IsBlank(arguments[at - 1])) {
            arguments.resize(at);
            break;
        }
    }
    while (!arguments.empty() && IsBlank(arguments.back())) arguments.pop_back();
    while (!arguments.empty() && IsBlank(arguments.front())) arguments.erase(0, 1);
    return arguments;
}

// Whether /S stands among the arguments, as the uninstaller reads it.
bool IsSilent(const std::wstring& arguments) {
    for (size_t at = arguments.find(L"/S"); at != std::wstring::npos; at = arguments.find(L"/S", at + 1)) {
        bool starts = at == 0 || IsBlank(arguments[at - 1]);
        bool ends = at + 2 == arguments.size() || IsBlank(arguments[at + 2]);
        if (starts && ends) return true;
    }
    return false;
}

// A file this process is done with: deleted, or at the next restart when something still holds it.
void DeleteSoonOrAtRestart(const std::wstring& path) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (DeleteFileW(path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND) return;
        Sleep(50);
    }
    MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

// After the uninstaller removed the rest: this front's own file out of the folder, and the folder
// with it if nothing else is left. The exit code to end with.
int RemoveOwnFile(const std::wstring& own, const std::wstring& folder, const std::wstring& temp,
                  bool silent) {
    std::wstring name = L"lumaveth-uninstall-" + std::to_wstring(GetCurrentProcessId()) + L"-done.exe";
    // %TEMP% first; where it lies on another drive, the folder that holds the installation's.
    std::wstring parent = folder.substr(0, folder.find_last_of(L'\\') + 1);
    for (const std::wstring& place : {temp, parent}) {
        if (place.empty() || place == folder + L"\\") continue;
        std::wstring moved = place + name;
        if (MoveFileExW(own.c_str(), moved.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            if (place == parent) SetFileAttributesW(moved.c_str(), FILE_ATTRIBUTE_HIDDEN);
            MoveFileExW(moved.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
            RemoveDirectoryW(folder.c_str());
            return 0;
        }
    }
    DWORD error = GetLastError();
    if (MoveFileExW(own.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) {
        MoveFileExW(folder.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        Tell(silent,
             L"Lumaveth was removed. Its uninstaller and the folder that holds it are removed at the next "
             L"restart:\n\n" +
                 own,
             MB_ICONINFORMATION);
        return 0;
    }
    Tell(silent,
         L"Lumaveth was removed, but its uninstaller could not be. Delete it, and the folder if it is "
         L"empty:\n\n" +
             own + L"\n\n" + SystemMessage(error),
         MB_ICONEXCLAMATION);
    return exitFrontLeft;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    std::wstring arguments = OwnArguments();
    bool silent = IsSilent(arguments);
    std::wstring own = OwnPath();
    std::wstring folder = own.substr(0, own.find_last_of(L"\\/"));
    std::wstring uninstaller = folder + L"\\uninstall.dat";
    std::wstring temp = TempFolder();
    if (own.empty() || temp.empty()) {
        return Fail(silent, L"Lumaveth's uninstaller cannot find the folder for temporary files:", L"%TEMP%",
                    GetLastError());
    }

    std::wstring copy = temp + L"lumaveth-uninstall-" + std::to_wstring(GetCurrentProcessId()) + L".exe";
    if (!CopyFileW(uninstaller.c_str(), copy.c_str(), FALSE)) {
        DWORD error = GetLastError();
        DeleteFileW(copy.c_str());
        return Fail(silent, L"Lumaveth's uninstaller cannot be started:", uninstaller, error);
    }
    // The uninstaller's folder is the one it is told; neither process keeps it as its working
    // folder, so that it can be removed.
    SetCurrentDirectoryW(temp.c_str());
    std::wstring commandLine =
        L"\"" + copy + L"\"" + (arguments.empty() ? L"" : L" " + arguments) + L" _?=" + folder;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // Its pages may come to the front, as this process's own window could.
    AllowSetForegroundWindow(ASFW_ANY);
    if (!CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, temp.c_str(),
                        &startup, &process)) {
        DWORD error = GetLastError();
        DeleteFileW(copy.c_str());
        return Fail(silent, L"Lumaveth's uninstaller cannot be started:", copy, error);
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = exitNothingRemoved;
    if (!GetExitCodeProcess(process.hProcess, &exitCode)) exitCode = exitNothingRemoved;
    CloseHandle(process.hProcess);
    DeleteSoonOrAtRestart(copy);
    if (exitCode != 0) return static_cast<int>(exitCode);
    return RemoveOwnFile(own, folder, temp, silent);
}

// lumaveth-start.exe, what the Start menu entry of an installed Lumaveth starts: it runs
// lumaveth.exe (beside it) in a folder of the user's own, %LOCALAPPDATA%\Lumaveth, where the
// program reads data\init.txt and data\Earth.JPG and writes its screenshots.
//
// Each start makes that folder when it is missing and puts in data\ a copy of the installed
// init.txt and Earth.JPG where there is none; whatever is there already (the user's edited
// settings, a picture of their own, even a folder of that name) is kept. A copy is made under a
// temporary name and renamed into place, so it is whole or absent. When the folder cannot be
// made or the program not started, a message box says why and the exit code is 1; otherwise the
// exit code is the program's. The program runs in a job that ends it when this process ends, so
// ending the launcher leaves no program behind.
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "packaging/windows/system_message.h"

namespace {

constexpr wchar_t title[] = L"Lumaveth";

int Fail(const std::wstring& what, const std::wstring& path, const std::wstring& reason) {
    std::wstring text = what + L"\n\n" + path + L"\n\n" + reason;
    MessageBoxW(nullptr, text.c_str(), title, MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    return 1;
}

int Fail(const std::wstring& what, const std::wstring& path, DWORD error) {
    return Fail(what, path, SystemMessage(error));
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A folder at path, made if missing; false when it cannot be made (the error) or a file stands in
// its place (inTheWay).
bool MakeFolder(const std::wstring& path, DWORD& error, bool& inTheWay) {
    inTheWay = false;
    if (CreateDirectoryW(path.c_str(), nullptr)) return true;
    error = GetLastError();
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (error == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return true;
        inTheWay = true;
    }
    return false;
}

// A copy of source at target unless something is there already: copied to a name of its own
// beside it and renamed into place without replacing anything.
bool CopyIfMissing(const std::wstring& source, const std::wstring& target, DWORD& error) {
    if (Exists(target)) return true;
    std::wstring temporary = target + L".new-" + std::to_wstring(GetCurrentProcessId());
    if (!CopyFileW(source.c_str(), temporary.c_str(), FALSE)) {
        error = GetLastError();
        DeleteFileW(temporary.c_str());
        return false;
    }
    SetFileAttributesW(temporary.c_str(),
                       FILE_ATTRIBUTE_NORMAL);  // editable even if the installed one is read-only
    bool moved = MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    error = GetLastError();
    if (!moved) DeleteFileW(temporary.c_str());
    // Someone else's copy that got there first is as good as ours.
    return moved || Exists(target);
}

std::wstring OwnFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return L"";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/"));
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    std::wstring installed = OwnFolder();
    wchar_t localAppData[MAX_PATH] = {};
    HRESULT found = SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr,
                                     SHGFP_TYPE_CURRENT, localAppData);
    if (FAILED(found)) {
        return Fail(L"Lumaveth cannot find your local application data folder.", L"%LOCALAPPDATA%",
                    HRESULT_CODE(found));
    }
    std::wstring folder = std::wstring(localAppData) + L"\\Lumaveth";
    std::wstring data = folder + L"\\data";
    DWORD error = 0;
    for (const std::wstring& path : {folder, data}) {
        bool inTheWay = false;
        if (!MakeFolder(path, error, inTheWay)) {
            const wchar_t* what = L"Lumaveth cannot make its folder for your settings and screenshots:";
            if (inTheWay) {
                return Fail(
                    what, path,
                    L"A file of that name is in the way. Move or rename it, then start Lumaveth again.");
            }
            return Fail(what, path, error);
        }
    }
    for (const wchar_t* name : {L"init.txt", L"Earth.JPG"}) {
        std::wstring target = data + L"\\" + name;
        if (!CopyIfMissing(installed + L"\\data\\" + name, target, error)) {
            return Fail(L"Lumaveth cannot put a copy of its installed file here:", target, error);
        }
    }

    std::wstring program = installed + L"\\lumaveth.exe";
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // The program may bring its window to the front, as the launcher itself could.
    AllowSetForegroundWindow(ASFW_ANY);
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                        nullptr, folder.c_str(), &startup, &process)) {
        return Fail(L"Lumaveth cannot start its program:", program, GetLastError());
    }
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job != nullptr) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        // Where the launcher's own job refuses nested jobs the program simply runs outside one.
        if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits) ||
            !AssignProcessToJobObject(job, process.hProcess)) {
            CloseHandle(job);
            job = nullptr;
        }
    }
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    if (job != nullptr) CloseHandle(job);
    return static_cast<int>(exitCode);
}

// ScreenshotFile on Windows: a uniquely named file (CREATE_NEW semantics through _O_EXCL), moved
// into place with MoveFileExA, which without MOVEFILE_REPLACE_EXISTING fails on an existing entry
// of any kind. Windows has no anonymous files: Kind::Anonymous is refused.
#if defined(_WIN32)

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>

#include "display/screenshot_file.h"

namespace {

constexpr int temporaryNameTries = 100;
// Shared by all ScreenshotFile objects in the process; the atomic step gives two threads different
// numbers, so their candidate names differ.
std::atomic<unsigned> temporaryCounter{0};

}  // namespace

bool FolderEntryExists(const char* name) {
    if (GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES) return true;
    const DWORD error = GetLastError();
    // Any other error, such as access denied, counts as an existing entry.
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

void ForEachFolderEntry(void (*visit)(const char* name, void* context), void* context) {
    WIN32_FIND_DATAA entry;
    const HANDLE search = FindFirstFileA("*", &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        // The name lies in entry, which the next FindNextFileA overwrites, so a visitor that keeps
        // it must copy it. Subfolders are visited too.
        visit(entry.cFileName, context);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
}

ScreenshotFile::~ScreenshotFile() {
    // Closing comes first because Windows refuses to delete a file that _open still holds open.
    if (descriptor >= 0) _close(descriptor);
    if (!temporary.empty()) DeleteFileA(temporary.c_str());
}

bool ScreenshotFile::Create(Kind wanted) {
    kind = wanted;
    if (kind == Kind::Anonymous) return false;
    for (int attempt = 0; attempt < temporaryNameTries; ++attempt) {
        char candidate[64];
        std::snprintf(candidate, sizeof candidate, "screenshot.%lu.%u.tmp", GetCurrentProcessId(),
                      temporaryCounter.fetch_add(1));
        // _O_BINARY keeps each 0x0A byte of the data from being written as 0x0D 0x0A.
        descriptor =
            _open(candidate, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
        if (descriptor >= 0) {
            temporary = candidate;
            return true;
        }
        // Only a name collision is worth another number; a read-only folder would refuse every
        // candidate.
        if (errno != EEXIST) return false;
    }
    return false;
}

bool ScreenshotFile::Write(const void* data, std::size_t size) {
    const char* from = static_cast<const char*>(data);
    while (size > 0) {
        // _write reports its count as an int, so a piece stops at INT_MAX: 3000000000 bytes go as
        // 2147483647, then 852516353.
        const unsigned piece = size > INT_MAX ? INT_MAX : static_cast<unsigned>(size);
        const int written = _write(descriptor, from, piece);
        if (written <= 0) return false;
        from += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool ScreenshotFile::Finish() {
    if (descriptor < 0) return false;
    // The file must be closed before it can be moved.
    const bool closed = _close(descriptor) == 0;
    // Forgotten even when closing failed, so the destructor does not close it twice; temporary
    // stays set and the file is still deleted.
    descriptor = -1;
    return closed;
}

ScreenshotFile::Claim ScreenshotFile::ClaimName(const char* name) {
    // An open descriptor means Finish has not run yet.
    if (temporary.empty() || descriptor >= 0) return Claim::Failed;
    if (MoveFileExA(temporary.c_str(), name, 0)) {
        temporary.clear();
        return Claim::Done;
    }
    const DWORD error = GetLastError();
    // Both failures keep temporary, so after Taken the caller can try another name.
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? Claim::Taken : Claim::Failed;
}

bool ScreenshotFile::ReplaceName(const char* name) {
    if (temporary.empty() || descriptor >= 0) return false;
    if (!MoveFileExA(temporary.c_str(), name, MOVEFILE_REPLACE_EXISTING)) return false;
    // The destructor must no longer delete under the old name.
    temporary.clear();
    return true;
}

#endif

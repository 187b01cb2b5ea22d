// ScreenshotFile on Linux: an O_TMPFILE file linked into place with linkat, which fails on any
// existing entry; where O_TMPFILE is refused, a uniquely named file moved with renameat2's
// RENAME_NOREPLACE, or link() where the file system refuses that flag.
#if !defined(_WIN32)

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "display/screenshot_file.h"

namespace {

constexpr int temporaryNameTries = 100;
std::atomic<unsigned> temporaryCounter{0};

// screenshot.PID.N.tmp, N counting up in this process: a name of this process alone, unless a
// leftover of an earlier process with the same id holds it.
void NextTemporaryName(char (&name)[64]) {
    std::snprintf(name, sizeof name, "screenshot.%ld.%u.tmp", static_cast<long>(getpid()),
                  temporaryCounter.fetch_add(1));
}

// Opens a new file under a temporary name no entry of the folder has: O_EXCL fails on any existing
// entry, a link or a leftover of an earlier run included, and the next name is tried.
int CreateTemporary(std::string& name) {
    for (int attempt = 0; attempt < temporaryNameTries; ++attempt) {
        char candidate[64];
        NextTemporaryName(candidate);
        const int descriptor =
            open(candidate, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        if (descriptor >= 0) {
            name = candidate;
            return descriptor;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// Links the anonymous file behind descriptor at name; 0, or the errno (EEXIST: the name is taken).
int LinkAnonymous(int descriptor, const char* name) {
    char path[40];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", descriptor);
    if (linkat(AT_FDCWD, path, AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0) return 0;
    const int error = errno;
    if (error == EEXIST) return error;
    // Without /proc the descriptor itself can be named, where the process may do that.
    if (linkat(descriptor, "", AT_FDCWD, name, AT_EMPTY_PATH) == 0) return 0;
    return errno == EEXIST ? EEXIST : error;
}

// Moves the named file to name unless name has an entry; 0, or the errno.
#if defined(__EMSCRIPTEN__)
// A page's file system lives in this program's memory alone and the program runs on one thread,
// so nothing can take the name between the look and the rename; it has neither renameat2 nor
// hard links.
int MoveWithoutReplacing(const char* from, const char* to) {
    struct stat entry;
    if (lstat(to, &entry) == 0) return EEXIST;
    if (errno != ENOENT) return errno;
    return rename(from, to) == 0 ? 0 : errno;
}
#else
int MoveWithoutReplacing(const char* from, const char* to) {
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
    // A file system without RENAME_NOREPLACE: a hard link refuses an existing name the same way.
    if (link(from, to) != 0) return errno;
    unlink(from);
    return 0;
}
#endif

}  // namespace

ScreenshotFile::~ScreenshotFile() {
    if (descriptor >= 0) close(descriptor);
    if (!temporary.empty()) unlink(temporary.c_str());
}

bool ScreenshotFile::Create(Kind wanted) {
    kind = wanted;
    if (kind == Kind::Anonymous) {
        descriptor = open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    } else {
        descriptor = CreateTemporary(temporary);
    }
    return descriptor >= 0;
}

bool ScreenshotFile::Write(const void* data, std::size_t size) {
    const char* from = static_cast<const char*>(data);
    while (size > 0) {
        // With SIGXFSZ ignored a file-size limit fails the write with EFBIG, as a full disk does.
        const ssize_t written = write(descriptor, from, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        from += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool ScreenshotFile::Finish() {
    if (descriptor < 0) return false;
    // An anonymous file must stay open until it is linked; its writes have all been checked.
    if (kind == Kind::Anonymous) return true;
    const bool closed = close(descriptor) == 0;
    descriptor = -1;
    return closed;
}

ScreenshotFile::Claim ScreenshotFile::ClaimName(const char* name) {
    int error = 0;
    if (kind == Kind::Anonymous) {
        if (descriptor < 0) return Claim::Failed;
        error = LinkAnonymous(descriptor, name);
    } else {
        if (temporary.empty()) return Claim::Failed;
        error = MoveWithoutReplacing(temporary.c_str(), name);
        if (error == 0) temporary.clear();
    }
    if (error == 0) return Claim::Done;
    return error == EEXIST ? Claim::Taken : Claim::Failed;
}

bool FolderEntryExists(const char* name) {
    struct stat entry;
    return lstat(name, &entry) == 0 || errno != ENOENT;
}

void ForEachFolderEntry(void (*visit)(const char* name, void* context), void* context) {
    DIR* folder = opendir(".");
    if (folder == nullptr) return;
    while (const dirent* entry = readdir(folder)) visit(entry->d_name, context);
    closedir(folder);
}

bool ScreenshotFile::ReplaceName(const char* name) {
    if (kind == Kind::Anonymous) {
        // rename replaces, linkat does not: the file gets a temporary name first.
        if (descriptor < 0) return false;
        for (int attempt = 0; attempt < temporaryNameTries && temporary.empty(); ++attempt) {
            char candidate[64];
            NextTemporaryName(candidate);
            const int error = LinkAnonymous(descriptor, candidate);
            if (error == 0) {
                temporary = candidate;
            } else if (error != EEXIST) {
                return false;
            }
        }
    }
    if (temporary.empty()) return false;
    // rename replaces the entry itself: a link there is replaced, not written through.
    if (rename(temporary.c_str(), name) != 0) return false;
    temporary.clear();
    return true;
}

#endif

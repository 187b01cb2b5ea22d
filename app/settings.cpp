// The settings reader: data/init.txt as key=value lines, read in pieces of at most 99 characters,
// blanks dropped, a slash starting a comment, keys case-insensitive, unknown keys skipped. Only the
// file's first 64 KiB are read, and a read that would wait counts as its end.
#include "app/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#if !defined(_WIN32)
#include <unistd.h>
#endif

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/messages.h"

SettingsValues Settings;

namespace {

constexpr int bufferSize = 100;

// A settings file is a few hundred bytes. Of a larger one only the pieces that start within its
// first 64 KiB are read, so that a huge file (a sparse one of gigabytes, say) cannot hold the start.
constexpr long readLimit = 64 * 1024;

// atoi's rules (leading isspace white space, one optional sign, decimal digits up to the first other
// character), except that a number beyond 32 bits saturates at INT32_MIN / INT32_MAX instead of
// overflowing.
std::int32_t ParseSettingNumber(const char* text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0 && std::isspace(*p)) {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // Accumulated as a magnitude; INT32_MAX + 1 is the largest one that matters (INT32_MIN).
    constexpr std::int64_t limit = std::int64_t{INT32_MAX} + 1;
    std::int64_t magnitude = 0;
    while (*p >= '0' && *p <= '9') {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > limit) {
            magnitude = limit;
        }
        ++p;
    }
    if (negative) {
        return static_cast<std::int32_t>(-magnitude);
    }
    return magnitude > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(magnitude);
}

void LowerCaseAscii(char* text) {
    for (; *text != 0; ++text) {
        if (*text >= 'A' && *text <= 'Z') {
            *text = static_cast<char>(*text - 'A' + 'a');
        }
    }
}

// The settings file opened for reading, or null when it is missing or not a regular file (a
// folder, a FIFO, a device), which counts as missing. What is checked is what was opened: the
// file cannot be swapped for another kind between the check and the open. On Linux the file stays
// non-blocking: a few files that call themselves regular wait on a read until something comes
// (/proc/kmsg, the kernel's log), and there a read finds nothing at once and the reading ends.
// D3DX opens the map the same way on each platform (platform/d3dx/posix/texture_file_posix.cpp,
// platform/d3dx/windows/texture_file_win32.cpp); the program cannot share that code, since it sees
// only the platform's declarations.
std::FILE* OpenSettingsFile(const char* path) {
#if defined(_WIN32)
    // Windows cannot open a folder for reading, and opening a file there never waits.
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return nullptr;
    struct _stat64 status = {};
    if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
        std::fclose(file);
        return nullptr;
    }
    return file;
#else
    // Without O_NONBLOCK opening a FIFO waits for a writer, for ever if none comes.
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) return nullptr;
    struct stat status = {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        return nullptr;
    }
    std::FILE* file = fdopen(descriptor, "rb");
    if (file == nullptr) close(descriptor);
    return file;
#endif
}

bool IsYes(char first) { return first == 'A' || first == 'a' || first == 'Y' || first == 'y'; }
bool IsNo(char first) { return first == 'N' || first == 'n'; }
bool IsMaybe(char first) { return first == 'M' || first == 'm'; }

}  // namespace

bool ReadSettingLine(char* line, FILE* file, char* key, char* value, int size) {
    if (std::fgets(line, size, file) == nullptr) {
        line[0] = 0;
        return false;
    }
    int keyLength = 0;
    int valueLength = 0;
    bool inValue = false;
    for (const char* c = line; *c != 0; ++c) {
        if (*c == '\n' || *c == '/') {
            break;
        }
        if (*c == ' ' || *c == '\t') {
            continue;
        }
        if (*c == '=') {
            inValue = true;
            continue;
        }
        if (inValue) {
            value[valueLength++] = *c;
        } else {
            key[keyLength++] = *c;
        }
    }
    key[keyLength] = 0;
    value[valueLength] = 0;
    return true;
}

bool LoadSettingsFrom(const char* path) {
    FILE* file = OpenSettingsFile(path);
    if (file == nullptr) {
        return true;
    }
    bool askFullscreen = false;
    char line[bufferSize];
    char key[bufferSize];
    char value[bufferSize];
    // A position that cannot be told ends the reading too: the limit could not be kept.
    for (long position = std::ftell(file); position >= 0 && position < readLimit;
         position = std::ftell(file)) {
        if (!ReadSettingLine(line, file, key, value, bufferSize)) {
            break;
        }
        const std::int32_t n = ParseSettingNumber(value);
        LowerCaseAscii(key);
        if (std::strcmp(key, "width") == 0) {
            Settings.width = n;
        } else if (std::strcmp(key, "height") == 0) {
            Settings.height = n;
        } else if (std::strcmp(key, "colorbit") == 0) {
            Settings.colorbit = n;
        } else if (std::strcmp(key, "fullscreen") == 0) {
            if (IsYes(value[0])) {
                Settings.fullscreen = 1;
            } else if (IsMaybe(value[0])) {
                askFullscreen = true;
            } else if (IsNo(value[0])) {
                Settings.fullscreen = 0;
            }
        } else if (std::strcmp(key, "language") == 0) {
            if (n == 0) {
                useEnglish = 1;
            } else if (n == 1) {
                useEnglish = 0;
            }
        } else if (std::strcmp(key, "synchronization") == 0) {
            if (IsYes(value[0])) {
                Settings.synchronization = 1;
            } else if (IsNo(value[0])) {
                Settings.synchronization = 0;
            }
        } else if (std::strcmp(key, "multisample") == 0) {
            Settings.multisample = n;
        }
    }
    std::fclose(file);
    if (Settings.width == 0) {
        Settings.width = 800;
    }
    if (Settings.height == 0) {
        Settings.height = 600;
    }
    if (Settings.colorbit == 0) {
        Settings.colorbit = 16;
    }
    return askFullscreen;
}

bool LoadSettings() { return LoadSettingsFrom("data/init.txt"); }

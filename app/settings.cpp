// The settings reader: data/init.txt as key=value lines, read in pieces of at most 99 characters,
// blanks dropped, a slash starting a comment, keys case-insensitive, unknown keys skipped.
#include "app/settings.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/messages.h"

SettingsValues Settings;

namespace {

constexpr int bufferSize = 100;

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
    // Only a regular file is a settings file: Windows cannot open a folder for reading, and a FIFO
    // or a device would hold the start-up for ever. Anything else counts as a missing file.
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::status(path, error))) {
        return true;
    }
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return true;
    }
    bool askFullscreen = false;
    char line[bufferSize];
    char key[bufferSize];
    char value[bufferSize];
    while (ReadSettingLine(line, file, key, value, bufferSize)) {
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

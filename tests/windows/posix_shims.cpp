// mkdtemp over the C runtime's _mktemp_s and _mkdir, for the unit tests' temporary folders.
#include "posix_shims.h"

#include <direct.h>
#include <io.h>

#include <cstring>

extern "C" char* mkdtemp(char* pattern) {
    // _mktemp_s runs out of names after 26 tries in one folder; a few rounds are plenty for tests.
    for (int attempt = 0; attempt < 8; ++attempt) {
        char candidate[260];
        std::size_t length = std::strlen(pattern);
        if (length + 1 > sizeof candidate) return nullptr;
        std::memcpy(candidate, pattern, length + 1);
        if (_mktemp_s(candidate, length + 1) != 0) return nullptr;
        if (_mkdir(candidate) == 0) {
            std::memcpy(pattern, candidate, length + 1);
            return pattern;
        }
    }
    return nullptr;
}

// OpenRegularFile on Windows: the file is opened, then what was opened is checked, as the program's
// settings reader does it (app/settings.cpp, which cannot share this code: the program sees only
// the platform's declarations). Opening a folder already fails there, and opening a file never
// waits; a device (NUL, CON) or anything else that is not a regular file is closed again and
// refused, and no file can be swapped for another kind between the check and the open.
#include "platform/d3dx/texture_file.h"

#include <sys/stat.h>

namespace d3dx {

std::FILE* OpenRegularFile(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return nullptr;
    struct _stat64 status = {};
    if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

}  // namespace d3dx

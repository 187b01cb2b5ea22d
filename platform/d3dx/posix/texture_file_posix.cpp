// OpenRegularFile on POSIX, Linux's files and the page's in-memory ones alike: the open is
// non-blocking, so a FIFO without a writer (or a device) does not hold the program, and a folder
// (which opens for reading here, not on Windows) is refused too.
#include "platform/d3dx/texture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace d3dx {

std::FILE* OpenRegularFile(const char* path) {
    int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) return nullptr;
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        return nullptr;
    }
    // Reads of a regular file never block; the flag is dropped all the same.
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = fdopen(descriptor, "rb");
    if (file == nullptr) close(descriptor);
    return file;
}

}  // namespace d3dx

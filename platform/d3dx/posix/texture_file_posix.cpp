// OpenRegularFile on POSIX, Linux's files and the page's in-memory ones alike, as the program's
// settings reader opens its file (app/settings.cpp, which cannot share this code: the program sees
// only the platform's declarations): the file is opened, then what was opened is checked. The open
// is non-blocking, so a FIFO without a writer (or a device) does not hold the program, and a folder
// (which opens for reading here, not on Windows) is refused too. The file stays non-blocking: a few
// files that call themselves regular wait on a read until something comes (/proc/kmsg), and there
// a read finds nothing at once and the file counts as empty.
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
    std::FILE* file = fdopen(descriptor, "rb");
    if (file == nullptr) close(descriptor);
    return file;
}

}  // namespace d3dx

// The process's standard descriptors and its file-size signal, set up as the program is loaded.
#include "platform/win32/sdl/process_start.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace win32 {

namespace {

bool prepared = false;

// Before the constructors of the program's own objects (101 is the first priority a program may
// use); the shared libraries' start-up, which opens no file, has run by then.
[[gnu::constructor(101)]] void PrepareAtLoad() { PrepareProcess(); }

}  // namespace

void PrepareProcess() {
    if (prepared) return;
    prepared = true;
    for (int standard = 0; standard <= 2; ++standard) {
        if (fcntl(standard, F_GETFD) != -1 || errno != EBADF) continue;
        // open takes the lowest free number, which is this one: the lower ones are open by now.
        const int opened = open("/dev/null", O_RDWR | O_NOCTTY);
        if (opened >= 0 && opened != standard) {
            dup2(opened, standard);
            close(opened);
        }
    }
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace win32

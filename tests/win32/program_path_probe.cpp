// Prints where the SDL host takes the program to be and the message box helper it finds there,
// one per line, after leaving the folder it was started in.
#include <unistd.h>

#include <cstdio>

#include "platform/win32/sdl/sdl_message_box_helper_path.h"

int main() {
    if (chdir("/") != 0) {
        return 1;
    }
    std::printf("%s\n%s\n", win32::ProgramPath().c_str(), win32::MessageBoxHelperPath().c_str());
    return 0;
}

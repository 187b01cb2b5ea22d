// Where the message box helper lumaveth-message-box is: beside the program's own binary (the
// installation's libexec folder, or the build folder), nowhere else.
#ifndef LUMAVETH_PLATFORM_WIN32_SDL_SDL_MESSAGE_BOX_HELPER_PATH_H
#define LUMAVETH_PLATFORM_WIN32_SDL_SDL_MESSAGE_BOX_HELPER_PATH_H

#include <string>

namespace win32 {

// The program's binary, absolute and with every link resolved, as the kernel named it at
// execve (AT_EXECFN, resolved against the working directory the process started in); empty when
// it could not be found. Needs no /proc.
const std::string& ProgramPath();

// The helper in the folder of the binary at programPath, when it is a regular executable file of
// its own there (not a link, which could point anywhere); empty otherwise.
std::string HelperBeside(const std::string& programPath);

// HelperBeside(ProgramPath()).
std::string MessageBoxHelperPath();

}  // namespace win32

#endif

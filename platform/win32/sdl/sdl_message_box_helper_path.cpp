// The program's path is taken while the process starts (static initialisation), before anything
// can change the working directory a relative AT_EXECFN is relative to.
#include "platform/win32/sdl/sdl_message_box_helper_path.h"

#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace win32 {

namespace {

// Works out the real path of the running binary once, then looks for the helper in that same
// folder. A step that fails gives an empty string, which HelperBeside answers with another empty
// one.
constexpr const char helperName[] = "lumaveth-message-box";

std::string FindProgramPath() {
    const char* named = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    if (named == nullptr || *named == '\0') {
        return {};
    }
    std::string path = named;
    if (path[0] != '/') {
        char folder[PATH_MAX];
        if (getcwd(folder, sizeof folder) == nullptr) {
            return {};
        }
        // Started as build/app from /home/u, this gives /home/u/build/app for realpath to resolve.
        path = std::string(folder) + "/" + path;
    }
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) {
        return {};
    }
    return resolved;
}

// Other files' static initialisers must not call ProgramPath: this string may not be constructed
// yet.
const std::string programPath = FindProgramPath();

}  // namespace

const std::string& ProgramPath() { return programPath; }

std::string HelperBeside(const std::string& program) {
    const std::size_t slash = program.rfind('/');
    if (program.empty() || program[0] != '/' || slash == std::string::npos) {
        return {};
    }
    std::string helper = program.substr(0, slash + 1) + helperName;
    struct stat status;
    // lstat does not follow a link, so a link fails S_ISREG. The mode bits are tested too because
    // POSIX lets access grant X_OK to a privileged process without them.
    if (lstat(helper.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        access(helper.c_str(), X_OK) != 0 || (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0) {
        return {};
    }
    return helper;
}

std::string MessageBoxHelperPath() { return HelperBeside(programPath); }

}  // namespace win32

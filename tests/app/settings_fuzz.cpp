// libFuzzer target for the settings reader: each input becomes the settings file, read afresh
// from the compiled-in values.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/messages.h"
#include "app/settings.h"

namespace {

// One scratch file carries the inputs to the reader: start-up creates it and keeps its name here,
// each run rewrites and loads it, and exit deletes it. A broken promise aborts, which libFuzzer
// reports as a crash.
std::string& InputPath() {
    static std::string path;
    return path;
}

void RemoveInputFile() { std::remove(InputPath().c_str()); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/lumaveth_settings_XXXXXX";
    // Replaces the six X's in place, so pattern then holds the real name.
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        std::perror("mkstemp");
        std::abort();
    }
    close(fd);
    InputPath() = pattern;
    // Registered after the static string is constructed, so the handler runs before that string is
    // destroyed.
    std::atexit(RemoveInputFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Mode "wb" truncates, so a shorter input keeps no tail of the previous one.
    FILE* file = std::fopen(InputPath().c_str(), "wb");
    if (file == nullptr) {
        std::abort();
    }
    if (size > 0) {
        std::fwrite(data, 1, size, file);
    }
    std::fclose(file);

    // Both globals outlive a run; without this reset a failure could depend on earlier inputs.
    Settings = SettingsValues{};
    useEnglish = 1;
    LoadSettingsFrom(InputPath().c_str());
    // What the reader promises whatever the file holds.
    if (Settings.width == 0 || Settings.height == 0 || Settings.colorbit == 0 || Settings.fullscreen > 1 ||
        Settings.synchronization < 0 || Settings.synchronization > 1 ||
        (useEnglish != 0 && useEnglish != 1)) {
        std::abort();
    }
    return 0;
}

// Starts the real program in a working directory of its own and waits for its end.
#ifndef LUMAVETH_TESTS_E2E_PROGRAM_RUNNER_H
#define LUMAVETH_TESTS_E2E_PROGRAM_RUNNER_H

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// A fresh temporary directory holding data/init.txt (when initText is not null) and a copy of
// data/Earth.JPG (when withTexture). Removed by RemoveWorkDir.
std::string MakeWorkDir(const char* initText, bool withTexture = true);
void RemoveWorkDir(const std::string& dir);

class ProgramRun {
public:
    explicit ProgramRun(const std::string& workDir);
    // inChild runs in the forked child just before the program is executed, after its output is
    // redirected: limits, descriptors, environment of that run alone. It may only make
    // async-signal-safe calls (the test may have threads).
    ProgramRun(const std::string& workDir, const std::function<void()>& inChild);
    ~ProgramRun();  // kills the program if it still runs
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool Running();
    // The exit code, or -1 when the program did not end within timeoutSeconds (it is then killed),
    // or 128 + signal when a signal ended it.
    int WaitForExit(double timeoutSeconds);
    const std::string& Output() const { return outputPath; }
    pid_t Pid() const { return pid; }

private:
    pid_t pid = -1;
    int exitCode = -1;
    std::string outputPath;
};

// Whether the file is a whole BMP: as long as the size in its file header says.
bool WholeBmp(const std::string& path);
// Screenshot files screenNNN.bmp in dir, sorted by name.
std::vector<std::string> ScreenshotFiles(const std::string& dir);
// Waits until dir holds more than `before` screenshots, each as long as its header says, and no new
// one has come for quietSeconds: the frames drawn while F12 was down are all written. Returns the
// count then, which is not above `before` when timeoutSeconds passed first.
std::size_t WaitForScreenshots(const std::string& dir, std::size_t before, double timeoutSeconds = 20,
                               double quietSeconds = 0.15);

std::string ReadFile(const std::string& path);
void SleepSeconds(double seconds);
// Asks `condition` every pollSeconds until it holds (true) or timeoutSeconds have passed (false).
bool WaitUntil(const std::function<bool()>& condition, double timeoutSeconds, double pollSeconds = 0.02);

#endif

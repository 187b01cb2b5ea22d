// A screenshot's file while it is written: created new in the working directory (never through a
// link, never under a name another file holds), written, and only then given a screenshot's name,
// with a call that refuses to replace what is there, so that two programs writing into one folder
// never take each other's shots. Whatever has no screenshot's name when the object goes is removed:
// nothing of a failed or abandoned shot stays behind. POSIX and Windows each have a file of their
// own (screenshot_file_posix.cpp, screenshot_file_win32.cpp).
#ifndef LUMAVETH_DISPLAY_SCREENSHOT_FILE_H
#define LUMAVETH_DISPLAY_SCREENSHOT_FILE_H

#include <cstddef>
#include <string>

class ScreenshotFile {
public:
    enum class Kind {
        // A file with no name at all until it is given one (Linux's O_TMPFILE): even a process
        // killed while writing leaves nothing. Not every file system (nor Windows) has it.
        Anonymous,
        // A file under a temporary name of its own (screenshot.PID.N.tmp), unique among whatever
        // lies in the folder, removed on every path that does not give it its screenshot's name.
        Named,
    };
    enum class Claim { Done, Taken, Failed };

    ScreenshotFile() = default;
    ~ScreenshotFile();
    ScreenshotFile(const ScreenshotFile&) = delete;
    ScreenshotFile& operator=(const ScreenshotFile&) = delete;

    // False when the file cannot be made (a read-only folder; Anonymous where it is refused).
    bool Create(Kind kind);
    // The bytes, all of them, or false (a full disk, a file-size limit).
    bool Write(const void* data, std::size_t size);
    // Every byte written has reached the file (a Named file is closed here: a full disk may show
    // only then). False otherwise.
    bool Finish();
    // Gives the finished file the name, only if the folder has no entry of that name of any kind
    // (Taken then: the file stays as it was, for the next name).
    Claim ClaimName(const char* name);
    // Gives the finished file the name, replacing whatever entry has it (a link is replaced, not
    // followed).
    bool ReplaceName(const char* name);

    // The temporary name of a Named file while it has one; empty otherwise.
    const std::string& TemporaryName() const { return temporary; }

private:
    int descriptor = -1;
    Kind kind = Kind::Named;
    std::string temporary;
};

// Whether the working directory has an entry of that name, of any kind (a link counts as itself).
// A name whose state cannot be read counts as there: nothing is written where we cannot tell what
// is there.
bool FolderEntryExists(const char* name);

// Calls visit with the name of each entry of the working directory; a folder that cannot be read
// (or stops being readable) gives those read so far.
void ForEachFolderEntry(void (*visit)(const char* name, void* context), void* context);

#endif

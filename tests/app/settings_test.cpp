// The settings reader against file contents: splitting, the key table, number conversion with
// saturation, the yes/no/maybe letters, zero replacement, and the file that is not there.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/messages.h"
#include "app/settings.h"
#include "tests/app/app_state.h"

namespace {

class SettingsTest : public AppStateTest {
protected:
    void SetUp() override {
        AppStateTest::SetUp();
        std::string pattern = testing::TempDir() + "lumaveth_settings_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory = pattern;
    }
    void TearDown() override {
        std::filesystem::remove_all(directory);
        AppStateTest::TearDown();
    }

    std::string WriteFile(const std::string& name, const std::string& contents) {
        const std::string path = directory + "/" + name;
        FILE* file = std::fopen(path.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        if (file != nullptr) {
            std::fwrite(contents.data(), 1, contents.size(), file);
            std::fclose(file);
        }
        return path;
    }

    std::string directory;
};

struct Expected {
    SettingsValues settings;
    int useEnglish = 1;
    bool askFullscreen = false;
};

struct Case {
    const char* name;
    std::string contents;  // the file's bytes
    Expected expected;
};

std::string Spaces(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

// A line of 250 characters is read as pieces of 99, 99 and 52: the comment ends only the first
// piece, so the other two are settings lines of their own.
std::string LongCommentLine() {
    const std::string first = "/" + std::string(98, 'x');
    const std::string second = "height=700" + Spaces(89);
    const std::string third = "colorbit=32" + Spaces(40) + "\n";
    return first + second + third;
}

const Case cases[] = {
    {"KeysAnyCaseBlanksDropped", "Width = 1024\nHEIGHT=768\n", {{.width = 1024, .height = 768}}},
    {"TabsDropped", "\twidth\t=\t1280\t\n", {{.width = 1280}}},
    {"BlankInsideKey", "full screen = n\n", {{.fullscreen = 0}}},
    {"AllKeys",
     "width=640\nheight=480\ncolorbit=32\nfullscreen=n\nlanguage=1\nsynchronization=y\nmultisample=4\n",
     {{.width = 640, .height = 480, .colorbit = 32, .fullscreen = 0, .synchronization = 1, .multisample = 4},
      0}},
    {"MixedCaseKeys",
     "ColorBit=24\nSYNCHRONIZATION=Y\nMultiSample=2\nLanguage=1\n",
     {{.colorbit = 24, .synchronization = 1, .multisample = 2}, 0}},
    {"CommentAfterValue", "width=1000 // comment\n", {{.width = 1000}}},
    {"CommentLine", "// width=640\n", {}},
    {"SlashCutsValue", "width=10/24\nfullscreen=/n\n", {{.width = 10}}},
    {"EmptyValueBecomesDefault", "width=1024\nwidth=\nheight=\ncolorbit=\n", {}},
    {"LaterLineOverrides", "width=640\nheight=480\nwidth=1024\n", {{.width = 1024, .height = 480}}},
    {"LastLineWithoutLineFeed", "height=720", {{.height = 720}}},
    {"UnknownKeysSkipped", "depth=24\nwidthx=5\n=5\nwidth\n", {}},
    {"NulEndsTheLine",
     std::string("width=12\0"
                 "34\n",
                 12) +
         "height=700\n",
     {{.width = 12, .height = 700}}},

    // Pieces of at most 99 characters, each split and read on its own.
    {"LongCommentLineReadAsPieces", LongCommentLine(), {{.height = 700, .colorbit = 32}}},
    {"NumberCutAtPieceBoundary", Spaces(91) + "width=12" + "34\n", {{.width = 12}}},
    {"KeyCutAtPieceBoundary", Spaces(95) + "widt" + "h=640\n", {}},

    // The yes/no/maybe letters: only the value's first character counts.
    {"FullscreenA", "fullscreen=n\nfullscreen=A\n", {{.fullscreen = 1}}},
    {"FullscreenSmallA", "fullscreen=n\nfullscreen=a\n", {{.fullscreen = 1}}},
    {"FullscreenY", "fullscreen=n\nfullscreen=Y\n", {{.fullscreen = 1}}},
    {"FullscreenYesPlease", "fullscreen=n\nfullscreen = Yes please\n", {{.fullscreen = 1}}},
    {"FullscreenN", "fullscreen=N\n", {{.fullscreen = 0}}},
    {"FullscreenDoubleEquals", "fullscreen==n\n", {{.fullscreen = 0}}},
    {"FullscreenMaybeKeepsValue", "fullscreen=maybe\n", {{.fullscreen = 1}, 1, true}},
    {"FullscreenMaybeAfterNo", "fullscreen=n\nfullscreen=M\n", {{.fullscreen = 0}, 1, true}},
    {"QuestionNotWithdrawn", "fullscreen=m\nfullscreen=n\n", {{.fullscreen = 0}, 1, true}},
    {"FullscreenDigitIgnored", "fullscreen=n\nfullscreen=1\n", {{.fullscreen = 0}}},
    {"FullscreenEmptyIgnored", "fullscreen=n\nfullscreen=\n", {{.fullscreen = 0}}},
    {"SynchronizationYes", "synchronization=yes\n", {{.synchronization = 1}}},
    {"SynchronizationA", "synchronization=a\n", {{.synchronization = 1}}},
    {"SynchronizationNo", "synchronization=y\nsynchronization=No\n", {}},
    {"SynchronizationDigitIgnored",
     "synchronization=y\nsynchronization=1\nsynchronization=0\n",
     {{.synchronization = 1}}},
    {"SynchronizationMaybeIgnored", "synchronization=maybe\n", {}},

    // language by its number.
    {"LanguageSlovak", "language = 1\n", {{}, 0}},
    {"LanguageTwoUnchanged", "language=1\nlanguage=2\n", {{}, 0}},
    {"LanguageMinusOneUnchanged", "language=1\nlanguage=-1\n", {{}, 0}},
    {"LanguageLettersAreZero", "language=1\nlanguage=abc\n", {{}, 1}},

    // CR LF: the carriage return lands at the end of the value, where nobody looks ...
    {"CrLfLikeLf",
     "width=1024\r\nheight=768\r\nfullscreen=n\r\nlanguage=1\r\nsynchronization=y\r\n",
     {{.width = 1024, .height = 768, .fullscreen = 0, .synchronization = 1}, 0}},
    // ... except on a line with a key alone, where it makes the key unknown.
    {"KeyAloneLf", "language=1\nlanguage\n", {{}, 1}},
    {"KeyAloneCrLf", "language=1\r\nlanguage\r\n", {{}, 0}},
    {"WidthAloneLf", "width=1024\nwidth\n", {}},
    {"WidthAloneCrLf", "width=1024\r\nwidth\r\n", {{.width = 1024}}},

    // Number conversion as atoi does it.
    {"HexIsZero", "width=0x400\n", {}},
    {"ExponentStops", "width=1e3\n", {{.width = 1}}},
    {"PlusSign", "width=+640\n", {{.width = 640}}},
    {"BlankInsideNumberDropped", "width= - 6 40\n", {{.width = -640}}},
    {"DoubleSignIsZero", "width=--5\nheight=+-5\n", {}},
    {"LettersAreZero", "width=abc\n", {}},
    {"TrailingLettersStop", "height=12abc\n", {{.height = 12}}},
    {"LeadingWhiteSpaceSkipped",
     "width=\v42\nheight=\f43\ncolorbit=\r32\n",
     {{.width = 42, .height = 43, .colorbit = 32}}},
    {"CarriageReturnInsideStops", "width=4\r2\n", {{.width = 4}}},

    // Numbers beyond 32 bits saturate.
    {"Int32MaxExact", "width=2147483647\n", {{.width = INT32_MAX}}},
    {"Int32MaxPlusOne", "width=2147483648\n", {{.width = INT32_MAX}}},
    {"ManyDigits", "height=99999999999999999999999999999999\n", {{.height = INT32_MAX}}},
    {"TwoToThe32IsNotZero", "multisample=4294967296\n", {{.multisample = INT32_MAX}}},
    {"Int32MinExact", "width=-2147483648\n", {{.width = INT32_MIN}}},
    {"Int32MinMinusOne", "width=-2147483649\n", {{.width = INT32_MIN}}},
    {"ManyNegativeDigits", "colorbit=-99999999999999999999999999999999\n", {{.colorbit = INT32_MIN}}},
    {"LeadingZeros", "width=" + std::string(80, '0') + "1024\n", {{.width = 1024}}},

    // After the file: zeros replaced, negatives kept, multisample never replaced.
    {"ZerosReplaced",
     "width=1024\nheight=768\ncolorbit=32\nwidth=0\nheight=0\ncolorbit=0\nmultisample=0\n",
     {}},
    {"NegativeKept",
     "colorbit=-5\nwidth=-1\nheight=-2\nmultisample=-3\n",
     {{.width = -1, .height = -2, .colorbit = -5, .multisample = -3}}},

    {"EmptyFile", "", {}},
    {"OnlyLineFeeds", "\n\n\r\n", {}},
};

void ExpectState(const Expected& expected, bool askFullscreen) {
    EXPECT_EQ(Settings.width, expected.settings.width);
    EXPECT_EQ(Settings.height, expected.settings.height);
    EXPECT_EQ(Settings.colorbit, expected.settings.colorbit);
    EXPECT_EQ(Settings.fullscreen, expected.settings.fullscreen);
    EXPECT_EQ(Settings.synchronization, expected.settings.synchronization);
    EXPECT_EQ(Settings.multisample, expected.settings.multisample);
    EXPECT_EQ(useEnglish, expected.useEnglish);
    EXPECT_EQ(askFullscreen, expected.askFullscreen);
}

TEST_F(SettingsTest, FileContentsTable) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAppState();
        const std::string path = WriteFile("init.txt", c.contents);
        const bool askFullscreen = LoadSettingsFrom(path.c_str());
        ExpectState(c.expected, askFullscreen);
    }
}

TEST_F(SettingsTest, MissingFileAsksAndChangesNothing) {
    Settings.width = 0;  // not even the zero replacement runs
    Settings.height = 480;
    useEnglish = 0;
    EXPECT_TRUE(LoadSettingsFrom((directory + "/absent.txt").c_str()));
    EXPECT_EQ(Settings.width, 0);
    EXPECT_EQ(Settings.height, 480);
    EXPECT_EQ(useEnglish, 0);
}

// Only a regular file is a settings file: a FIFO nobody writes to, a device that never ends and a
// folder count as no file (the question is asked), and none of them holds the start.
TEST_F(SettingsTest, NonRegularFilesCountAsMissingWithoutWaiting) {
    const std::string folder = directory + "/folder.txt";
    std::filesystem::create_directory(folder);
    std::vector<std::string> paths = {folder};
#ifndef _WIN32
    // Windows has neither FIFOs in a folder nor /dev; a folder is what can stand there.
    const std::string fifo = directory + "/fifo.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    paths.push_back(fifo);
    paths.push_back("/dev/zero");
#endif
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        ResetAppState();
        Settings.width = 0;  // the zero replacement of a read file would change it
        EXPECT_TRUE(LoadSettingsFrom(path.c_str()));
        EXPECT_EQ(Settings.width, 0);
    }
}

// Comment lines of at most 99 characters (each one piece) filling exactly `bytes` bytes.
std::string CommentPadding(std::size_t bytes) {
    std::string padding;
    while (padding.size() < bytes) {
        std::size_t length = std::min<std::size_t>(99, bytes - padding.size());
        if (bytes - padding.size() - length == 1) --length;  // no line of a lone line feed is left
        padding += "/" + std::string(length - 2, ' ') + "\n";
    }
    return padding;
}

// Only the pieces that start within the first 64 KiB are read: a line starting there is read whole,
// even across the limit; one starting at or after it is not.
TEST_F(SettingsTest, OnlyTheFirst64KiBAreRead) {
    constexpr std::size_t limit = 64 * 1024;
    const std::string first = "height=480\n";
    const std::string last = "width=1024\n";
    struct Bound {
        std::size_t lastStartsAt;
        std::int32_t width;
    } bounds[] = {
        {limit - last.size(), 1024},  // ends right at the limit
        {limit - 4, 1024},            // starts before it and ends after it
        {limit, 800},                 // starts at it
        {limit + 3000, 800},
    };
    for (const Bound& bound : bounds) {
        SCOPED_TRACE(bound.lastStartsAt);
        ResetAppState();
        const std::string contents = first + CommentPadding(bound.lastStartsAt - first.size()) + last;
        ASSERT_EQ(contents.find(last), bound.lastStartsAt);
        const std::string path = WriteFile("init.txt", contents);
        EXPECT_FALSE(LoadSettingsFrom(path.c_str()));
        EXPECT_EQ(Settings.height, 480);
        EXPECT_EQ(Settings.width, bound.width);
    }
}

#ifndef _WIN32
// A file that calls itself regular but waits on a read until something comes: the kernel's log
// /proc/kmsg, which only root may open (the test is skipped for others; it takes whatever unread
// kernel messages there are, as the program would). The reading ends without waiting, with the
// lines read so far. The reader runs in a child process, ended if it has not returned in 10 s.
TEST_F(SettingsTest, AFileThatWaitsOnAReadDoesNotHoldTheStart) {
    const int probe = open("/proc/kmsg", O_RDONLY | O_NONBLOCK);
    if (probe < 0) GTEST_SKIP() << "/proc/kmsg cannot be opened here (it needs root)";
    close(probe);
    const std::string link = directory + "/init.txt";
    ASSERT_EQ(symlink("/proc/kmsg", link.c_str()), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Settings.width = 0;
        LoadSettingsFrom(link.c_str());
        _exit(Settings.width == 800 ? 0 : 3);  // read as a file: the zero replacement ran
    }
    int status = 0;
    pid_t ended = 0;
    for (int tenth = 0; tenth < 100 && ended == 0; ++tenth) {
        usleep(100 * 1000);
        ended = waitpid(child, &status, WNOHANG);
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "reading /proc/kmsg as the settings waited for more than 10 s";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

// LoadSettings reads data/init.txt relative to the working directory.
class WorkingDirectoryTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(directory);
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        SettingsTest::TearDown();
    }
    std::filesystem::path previous;
};

TEST_F(WorkingDirectoryTest, LoadSettingsReadsDataInitTxt) {
    std::filesystem::create_directory(directory + "/data");
    WriteFile("data/init.txt", "width=1024\r\nfullscreen=m\r\nlanguage=1\r\n");
    EXPECT_TRUE(LoadSettings());
    ExpectState({{.width = 1024}, 0, true}, true);

    ResetAppState();
    WriteFile("data/init.txt", "fullscreen=n\n");
    EXPECT_FALSE(LoadSettings());
    ExpectState({{.fullscreen = 0}}, false);
}

TEST_F(WorkingDirectoryTest, LoadSettingsWithoutTheFileAsks) {
    WriteFile("init.txt", "fullscreen=n\n");  // beside data/, not in it
    EXPECT_TRUE(LoadSettings());
    ExpectState({{}, 1, true}, true);
}

// ReadSettingLine's own contract, piece by piece.
TEST_F(SettingsTest, ReadSettingLinePiecesAndEndOfFile) {
    const std::string path = WriteFile("lines.txt", "a b=c\r\n/x=1\nkey\n" + std::string(120, 'k') + "=v");
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char line[100];
    char key[100];
    char value[100];

    ASSERT_TRUE(ReadSettingLine(line, file, key, value, 100));
    EXPECT_STREQ(line, "a b=c\r\n");
    EXPECT_STREQ(key, "ab");
    EXPECT_STREQ(value, "c\r");

    ASSERT_TRUE(ReadSettingLine(line, file, key, value, 100));
    EXPECT_STREQ(key, "");
    EXPECT_STREQ(value, "");

    ASSERT_TRUE(ReadSettingLine(line, file, key, value, 100));
    EXPECT_STREQ(key, "key");
    EXPECT_STREQ(value, "");

    // 120 characters and no line feed at the end: a piece of 99, then the remaining 23.
    ASSERT_TRUE(ReadSettingLine(line, file, key, value, 100));
    EXPECT_EQ(std::strlen(line), 99u);
    EXPECT_EQ(std::string(key), std::string(99, 'k'));
    EXPECT_STREQ(value, "");
    ASSERT_TRUE(ReadSettingLine(line, file, key, value, 100));
    EXPECT_EQ(std::string(line), std::string(21, 'k') + "=v");
    EXPECT_EQ(std::string(key), std::string(21, 'k'));
    EXPECT_STREQ(value, "v");

    // At the end of the file: line empty, key and value as they were.
    std::strcpy(line, "stale");
    std::strcpy(key, "old key");
    std::strcpy(value, "old value");
    EXPECT_FALSE(ReadSettingLine(line, file, key, value, 100));
    EXPECT_STREQ(line, "");
    EXPECT_STREQ(key, "old key");
    EXPECT_STREQ(value, "old value");
    std::fclose(file);
}

TEST_F(SettingsTest, ReadSettingLineReadErrorIsTheEnd) {
    const std::string path = WriteFile("lines.txt", "width=1024\n");
    FILE* file = std::fopen(path.c_str(), "ab");  // a stream that cannot be read from
    ASSERT_NE(file, nullptr);
    char line[100] = "stale";
    char key[100] = "old key";
    char value[100] = "old value";
    EXPECT_FALSE(ReadSettingLine(line, file, key, value, 100));
    EXPECT_STREQ(line, "");
    EXPECT_STREQ(key, "old key");
    EXPECT_STREQ(value, "old value");
    std::fclose(file);
}

}  // namespace

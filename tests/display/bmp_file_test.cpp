// Screenshot files are whole or absent: a name taken in any form (a dangling link included) is
// skipped, nothing is written through a link, the last name's overwrite replaces the entry itself,
// leftovers of earlier runs block nothing, and a write that fails (the disk full, a file-size
// limit) or a process killed while writing leaves no file and no temporary behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "display/bmp_file.h"
#include "display/screenshot_file.h"

namespace fs = std::filesystem;

namespace {

// A 5 x 2 A8R8G8B8 picture, rows 20 bytes apart: 86 bytes on disk.
const std::vector<std::uint8_t> picture(40, 0x5A);
constexpr std::uintmax_t pictureFileSize = 86;

class BmpFile : public ::testing::Test {
protected:
    void SetUp() override {
        previous = fs::current_path();
        std::string pattern = ::testing::TempDir() + "lumaveth_bmp_file_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        fs::current_path(directory);
    }
    void TearDown() override {
        fs::current_path(previous);
        std::error_code ignored;
        fs::remove_all(directory, ignored);
    }

    static void Touch(const std::string& name, const std::string& content = "old") {
        std::ofstream(name, std::ios::binary) << content;
    }
    static std::string Contents(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::vector<std::string> Entries() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator("."))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path previous;
    fs::path directory;
};

TEST_F(BmpFile, ANameTakenInAnyFormIsSkipped) {
    struct Kind {
        const char* what;
        void (*make)();
    } kinds[] = {
        {"a file", [] { Touch("screen000.bmp"); }},
        {"a folder", [] { fs::create_directory("screen000.bmp"); }},
        {"a link to a file",
         [] {
             Touch("target.bmp");
             fs::create_symlink("target.bmp", "screen000.bmp");
         }},
        {"a dangling link", [] { fs::create_symlink("missing/target.bmp", "screen000.bmp"); }},
        {"a FIFO", [] { mkfifo("screen000.bmp", 0644); }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
        kind.make();
        char name[14];
        FindScreenshotName(name);
        EXPECT_STREQ(name, "screen001.bmp");
    }
}

TEST_F(BmpFile, NothingIsWrittenThroughADanglingLink) {
    fs::create_symlink("elsewhere.bmp", "screen000.bmp");
    char name[14];
    ASSERT_TRUE(WriteScreenshot(picture.data(), 20, 5, 2, name));
    EXPECT_STREQ(name, "screen001.bmp");
    EXPECT_FALSE(fs::exists("elsewhere.bmp"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status("screen000.bmp")));
    EXPECT_EQ(fs::file_size("screen001.bmp"), pictureFileSize);
}

// Temporary files an earlier program left (killed while writing, or of an older version) and links
// planted at temporary names block no shot and are left as they are.
TEST_F(BmpFile, LeftoverTemporaryFilesBlockNothing) {
    std::vector<std::string> leftovers;
    for (int n = 0; n < 10; ++n) {
        leftovers.push_back("screen000.bmp." + std::to_string(n) + ".tmp");
        Touch(leftovers.back(), "left");
        leftovers.push_back("screenshot." + std::to_string(getpid()) + "." + std::to_string(n) + ".tmp");
        fs::create_symlink("victim.bmp", leftovers.back());
    }
    for (const ScreenshotFile::Kind kind : {ScreenshotFile::Kind::Anonymous, ScreenshotFile::Kind::Named}) {
        ScreenshotFile file;
        ASSERT_TRUE(file.Create(kind));
        ASSERT_TRUE(file.Write("data", 4));
        ASSERT_TRUE(file.Finish());
        ASSERT_EQ(file.ClaimName(kind == ScreenshotFile::Kind::Anonymous ? "a.bmp" : "b.bmp"),
                  ScreenshotFile::Claim::Done);
    }
    char name[14];
    ASSERT_TRUE(WriteScreenshot(picture.data(), 20, 5, 2, name));
    EXPECT_STREQ(name, "screen000.bmp");
    EXPECT_EQ(fs::file_size("screen000.bmp"), pictureFileSize);
    EXPECT_EQ(Contents("a.bmp"), "data");
    EXPECT_EQ(Contents("b.bmp"), "data");
    EXPECT_FALSE(fs::exists("victim.bmp"));
    std::vector<std::string> expected = leftovers;
    expected.insert(expected.end(), {"a.bmp", "b.bmp", "screen000.bmp"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(Contents("screen000.bmp.9.tmp"), "left");
}

// With every name taken screen998.bmp is written over: the entry is replaced, so a link there is
// replaced by the picture and the file it pointed to keeps its contents.
TEST_F(BmpFile, TheLastNameIsReplacedNotWrittenThrough) {
    char name[16];
    for (int k = 0; k < 998; ++k) {
        std::snprintf(name, sizeof name, "screen%03d.bmp", k);
        Touch(name);
    }
    Touch("outside.bmp", "keep");
    fs::create_symlink("outside.bmp", "screen998.bmp");
    ASSERT_TRUE(WriteScreenshot(picture.data(), 20, 5, 2, name));
    ASSERT_STREQ(name, "screen998.bmp");
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status("screen998.bmp")));
    EXPECT_EQ(fs::file_size("screen998.bmp"), pictureFileSize);
    EXPECT_EQ(Contents("outside.bmp"), "keep");
    EXPECT_EQ(Entries().size(), 1000u) << "999 names and outside.bmp, no temporary";
}

// Both kinds of file: a name that is taken in any form stays as it was (the file then takes the
// next), the last name's overwrite replaces the entry, and a file given no name leaves nothing.
TEST_F(BmpFile, EachKindOfFileClaimsWithoutReplacing) {
    for (const ScreenshotFile::Kind kind : {ScreenshotFile::Kind::Anonymous, ScreenshotFile::Kind::Named}) {
        SCOPED_TRACE(kind == ScreenshotFile::Kind::Anonymous ? "anonymous" : "named");
        for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
        Touch("taken.bmp", "old");
        fs::create_symlink("nowhere.bmp", "dangling.bmp");
        fs::create_directory("folder.bmp");
        Touch("outside.bmp", "keep");
        fs::create_symlink("outside.bmp", "link.bmp");
        {
            ScreenshotFile file;
            ASSERT_TRUE(file.Create(kind));
            ASSERT_TRUE(file.Write("new", 3));
            ASSERT_TRUE(file.Finish());
            EXPECT_EQ(file.ClaimName("taken.bmp"), ScreenshotFile::Claim::Taken);
            EXPECT_EQ(file.ClaimName("dangling.bmp"), ScreenshotFile::Claim::Taken);
            EXPECT_EQ(file.ClaimName("folder.bmp"), ScreenshotFile::Claim::Taken);
            EXPECT_EQ(file.ClaimName("link.bmp"), ScreenshotFile::Claim::Taken);
            EXPECT_EQ(file.ClaimName("free.bmp"), ScreenshotFile::Claim::Done);
            EXPECT_TRUE(file.TemporaryName().empty());
        }
        {
            ScreenshotFile file;
            ASSERT_TRUE(file.Create(kind));
            ASSERT_TRUE(file.Write("replacement", 11));
            ASSERT_TRUE(file.Finish());
            EXPECT_TRUE(file.ReplaceName("link.bmp"));
        }
        {
            ScreenshotFile abandoned;
            ASSERT_TRUE(abandoned.Create(kind));
            ASSERT_TRUE(abandoned.Write("lost", 4));
        }
        EXPECT_EQ(Contents("taken.bmp"), "old");
        EXPECT_EQ(Contents("free.bmp"), "new");
        EXPECT_EQ(Contents("outside.bmp"), "keep");
        EXPECT_FALSE(fs::is_symlink(fs::symlink_status("link.bmp")));
        EXPECT_EQ(Contents("link.bmp"), "replacement");
        EXPECT_FALSE(fs::exists("nowhere.bmp"));
        EXPECT_EQ(Entries(), (std::vector<std::string>{"dangling.bmp", "folder.bmp", "free.bmp", "link.bmp",
                                                       "outside.bmp", "taken.bmp"}));
    }
}

// A disk that fills part-way through (here a file-size limit, with SIGXFSZ ignored as the program
// ignores it): no file is left claiming to be whole, no temporary either, and a file already at
// the name stays as it was.
TEST_F(BmpFile, AFailedWriteLeavesNothingBehind) {
    char name[16];
    for (int k = 0; k < 998; ++k) {
        std::snprintf(name, sizeof name, "screen%03d.bmp", k);
        if (k != 500) Touch(name);
    }
    Touch("screen998.bmp", "old");
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previousAction = {};
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &previousAction), 0);
    rlimit previousLimit = {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
    rlimit small = previousLimit;
    small.rlim_cur = 60;  // the headers fit, the rows do not
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool newName = WriteScreenshot(picture.data(), 20, 5, 2, name);
    const bool newNameLeft = fs::exists(fs::symlink_status("screen500.bmp"));
    Touch("screen500.bmp");  // every name taken: the next shot would replace screen998.bmp
    const bool overwrite = WriteScreenshot(picture.data(), 20, 5, 2, name);
    setrlimit(RLIMIT_FSIZE, &previousLimit);
    sigaction(SIGXFSZ, &previousAction, nullptr);
    EXPECT_FALSE(newName);
    EXPECT_FALSE(newNameLeft);
    EXPECT_FALSE(overwrite);
    EXPECT_EQ(Entries().size(), 999u) << "no temporary left";
    EXPECT_EQ(Contents("screen998.bmp"), "old");
}

// A program killed while it writes a shot leaves nothing where anonymous files exist.
TEST_F(BmpFile, AKilledWriterLeavesNothing) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ScreenshotFile file;
        const std::vector<char> block(1 << 20, 'x');
        if (file.Create(ScreenshotFile::Kind::Anonymous) && file.Write(block.data(), block.size()))
            raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the file could not be written";
    EXPECT_EQ(Entries(), std::vector<std::string>{});
}

}  // namespace

// Screenshot files are whole or absent: a name taken in any form (a dangling link included) is
// skipped, nothing is written through a link, the last name's overwrite replaces the entry itself,
// and a write that fails (the disk full) leaves no file and no temporary behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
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
    FindScreenshotName(name);
    ASSERT_TRUE(WriteBmpFile(name, picture.data(), 20, 5, 2));
    EXPECT_FALSE(fs::exists("elsewhere.bmp"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status("screen000.bmp")));
    EXPECT_EQ(fs::file_size("screen001.bmp"), pictureFileSize);
}

// A link planted at the temporary name is not followed either: another temporary name is taken.
TEST_F(BmpFile, ALinkAtTheTemporaryNameIsNotFollowed) {
    fs::create_symlink("victim.bmp", "screen000.bmp.0.tmp");
    ASSERT_TRUE(WriteBmpFile("screen000.bmp", picture.data(), 20, 5, 2));
    EXPECT_FALSE(fs::exists("victim.bmp"));
    EXPECT_EQ(fs::file_size("screen000.bmp"), pictureFileSize);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"screen000.bmp", "screen000.bmp.0.tmp"}));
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
    FindScreenshotName(name);
    ASSERT_STREQ(name, "screen998.bmp");
    ASSERT_TRUE(WriteBmpFile(name, picture.data(), 20, 5, 2));
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status("screen998.bmp")));
    EXPECT_EQ(fs::file_size("screen998.bmp"), pictureFileSize);
    EXPECT_EQ(Contents("outside.bmp"), "keep");
    EXPECT_EQ(Entries().size(), 1000u) << "999 names and outside.bmp, no temporary";
}

// A disk that fills part-way through (here a file-size limit): no file is left claiming to be
// whole, no temporary either, and a file already at the name stays as it was.
TEST_F(BmpFile, AFailedWriteLeavesNothingBehind) {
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
    const bool newName = WriteBmpFile("screen000.bmp", picture.data(), 20, 5, 2);
    const bool overwrite = WriteBmpFile("screen998.bmp", picture.data(), 20, 5, 2);
    setrlimit(RLIMIT_FSIZE, &previousLimit);
    sigaction(SIGXFSZ, &previousAction, nullptr);
    EXPECT_FALSE(newName);
    EXPECT_FALSE(overwrite);
    EXPECT_EQ(Entries(), std::vector<std::string>{"screen998.bmp"});
    EXPECT_EQ(Contents("screen998.bmp"), "old");
}

}  // namespace

// A fresh temporary working directory for the length of one test.
#ifndef LUMAVETH_TESTS_DISPLAY_TEMP_DIR_H
#define LUMAVETH_TESTS_DISPLAY_TEMP_DIR_H

#include <gtest/gtest.h>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Puts each test into its own empty directory and removes it afterwards. SetUp remembers the old
// working directory and moves into the new one; TearDown goes back before deleting. The file
// helpers work on relative names, so they see the test's files only between the two, and a derived
// fixture that overrides either method has to call the base version.
class InTempDir : public ::testing::Test {
protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/lumaveth_parts_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        std::filesystem::current_path(directory);
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }

    static void Touch(const std::string& name, const std::string& content = "old") {
        std::ofstream(name, std::ios::binary) << content;
    }
    static std::vector<unsigned char> ReadAll(const std::string& name) {
        // A file that cannot be opened reads as an empty vector.
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Names in the working directory, sorted.
    static std::vector<std::string> Entries() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Open file descriptors of this process (on Windows, its open handles).
    static int OpenDescriptors() {
#ifdef _WIN32
        DWORD handles = 0;
        GetProcessHandleCount(GetCurrentProcess(), &handles);
        return static_cast<int>(handles);
#else
        // The directory being listed takes a descriptor itself and is counted too, so compare two
        // results rather than rely on one.
        int count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
            ++count;
        return count;
#endif
    }

    std::filesystem::path previous;
    std::filesystem::path directory;
};

#endif

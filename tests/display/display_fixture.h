// Shared set-up of the display tests: the headless host, the recording device, the program's
// process-wide state back at its start values, and helpers to read what happened.
#ifndef LUMAVETH_TESTS_DISPLAY_DISPLAY_FIXTURE_H
#define LUMAVETH_TESTS_DISPLAY_DISPLAY_FIXTURE_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/messages.h"
#include "app/settings.h"
#include "app/win_main.h"
#include "app/window_proc.h"
#include "display/display.h"
#include "display/scene.h"
#include "platform/win32/headless/headless_host.h"
#include "platform/d3d8/fake/recording_device.h"

struct ExpectedBox {
    MessageKey key;
    HWND owner;
};

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Install();
        fake::Reset();
        Settings = SettingsValues{};
        useEnglish = 1;
        sceneFailed = 0;
        rotationDegrees = 0.0f;
        std::memset(keyDown, 0, sizeof keyDown);
        std::memset(keyPressed, 0, sizeof keyPressed);
        windowActive = 1;
        appInstance = GetModuleHandleA(nullptr);
        direct3d = nullptr;
        device = nullptr;
        mainWindow = nullptr;
        scene = nullptr;
    }

    void TearDown() override {
        delete scene;
        scene = nullptr;
        if (direct3d || device || mainWindow) DestroyDisplay();
        fake::Reset();
    }

    bool Create(int width = 800, int height = 600, int colorbit = 16, BYTE fullscreen = 0) {
        Settings.width = width;
        Settings.height = height;
        Settings.colorbit = colorbit;
        return CreateDisplay(windowTitle, width, height, colorbit, fullscreen);
    }

    // The F4 switch of the main loop, up to the new CreateDisplay.
    void TearDownForSwitch() {
        delete scene;
        scene = nullptr;
        DestroyDisplay();
        Settings.fullscreen = Settings.fullscreen ? 0 : 1;
    }

    // The boxes shown, compared with the catalogue in the language useEnglish selects now.
    static void ExpectBoxes(const std::vector<ExpectedBox>& expected) {
        const auto& shown = headless::MessageBoxes();
        ASSERT_EQ(shown.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const MessageEntry& entry = GetMessageEntry(expected[i].key);
            SCOPED_TRACE("box " + std::to_string(i));
            EXPECT_EQ(shown[i].owner, expected[i].owner);
            EXPECT_EQ(shown[i].text, useEnglish ? entry.englishText : entry.slovakText);
            EXPECT_EQ(shown[i].caption, useEnglish ? entry.englishCaption : entry.slovakCaption);
            EXPECT_EQ(shown[i].type, useEnglish ? entry.englishStyle : entry.slovakStyle);
        }
    }

    // Everything the fake made has been released exactly once and nothing was misused.
    static void ExpectAllReleased() {
        EXPECT_EQ(fake::LiveObjects(), 0);
        EXPECT_EQ(fake::Errors(), std::vector<std::string>{});
    }

    static std::vector<std::string> Calls() { return fake::Calls(); }

    // Position of the first call equal to text at or after from; -1 when there is none.
    static int IndexOf(const std::string& text, int from = 0) {
        const auto& calls = fake::Calls();
        for (size_t i = size_t(std::max(from, 0)); i < calls.size(); ++i) {
            if (calls[i] == text) return int(i);
        }
        return -1;
    }
    // Position of the first call starting with prefix at or after from; -1 when there is none.
    static int IndexOfPrefix(const std::string& prefix, int from = 0) {
        const auto& calls = fake::Calls();
        for (size_t i = size_t(std::max(from, 0)); i < calls.size(); ++i) {
            if (calls[i].rfind(prefix, 0) == 0) return int(i);
        }
        return -1;
    }
};

// Runs a test in a fresh empty working directory (no data/ in it).
class EmptyWorkingDirectory {
public:
    EmptyWorkingDirectory() {
        previous = std::filesystem::current_path();
        char pattern[] = "/tmp/lumaveth_display_XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            directory = pattern;
            std::filesystem::current_path(directory);
        }
    }
    ~EmptyWorkingDirectory() {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        if (!directory.empty()) std::filesystem::remove_all(directory, ignored);
    }
    EmptyWorkingDirectory(const EmptyWorkingDirectory&) = delete;
    EmptyWorkingDirectory& operator=(const EmptyWorkingDirectory&) = delete;
    bool Ready() const { return !directory.empty(); }
    const std::filesystem::path& Path() const { return directory; }

private:
    std::filesystem::path previous;
    std::filesystem::path directory;
};

#endif

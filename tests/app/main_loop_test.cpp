// WinMain against the headless host and the recording device, driven by scripted input at given
// passes of its loop: the exit codes, Esc, F4 and its rebuilds, the fullscreen question, no frames
// while minimised, the projection following the window's size, and keys tapped within one pass.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/messages.h"
#include "app/settings.h"
#include "app/window_proc.h"
#include "display/display.h"
#include "platform/win32/headless/headless_host.h"
#include "platform/d3d8/fake/recording_device.h"
#include "tests/app/app_state.h"

namespace {

// The loop polls without end; a script that never quits is cut off here and fails its test.
constexpr int passLimit = 2000;

class MainLoopTest : public AppStateTest {
protected:
    void SetUp() override {
        AppStateTest::SetUp();
        fake::Reset();
        sceneFailed = 0;
        std::remove("data/init.txt");
        FILE* texture = std::fopen("data/Earth.JPG", "rb");
        ASSERT_NE(texture, nullptr) << "the test runs in its fixture directory";
        std::fclose(texture);
    }
    void TearDown() override {
        headless::OnIdle(nullptr);
        std::remove("data/init.txt");
        fake::Reset();
        AppStateTest::TearDown();
    }

    void WriteSettings(const std::string& contents) {
        FILE* file = std::fopen("data/init.txt", "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(contents.data(), 1, contents.size(), file);
        std::fclose(file);
    }

    // Runs the program; at each pass listed in script, its action queues input before the pass.
    int Run(std::map<int, std::function<void()>> script) {
        headless::OnIdle([this, script = std::move(script)](int pass) {
            if (auto action = script.find(pass); action != script.end()) {
                action->second();
            }
            if (pass == passLimit) {
                timedOut = true;
                headless::CloseButton();
            }
        });
        char commandLine[] = "";
        const int code = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, 10);
        headless::OnIdle(nullptr);
        EXPECT_FALSE(timedOut) << "the loop did not end";
        return code;
    }

    // Whatever the program built is gone again.
    void ExpectAllReleased() {
        EXPECT_EQ(scene, nullptr);
        EXPECT_EQ(device, nullptr);
        EXPECT_EQ(direct3d, nullptr);
        EXPECT_EQ(mainWindow, nullptr);
        EXPECT_EQ(fake::LiveObjects(), 0);
        EXPECT_TRUE(headless::Windows().empty());
        EXPECT_TRUE(fake::Errors().empty()) << fake::Errors().front();
    }

    // Windowed flags of the devices that were created, in order.
    static std::vector<BOOL> DeviceModes() {
        std::vector<BOOL> modes;
        for (const fake::DeviceCreation& creation : fake::DeviceCreations()) {
            if (SUCCEEDED(creation.result)) {
                modes.push_back(creation.parameters.Windowed);
            }
        }
        return modes;
    }

    static std::function<void()> Press(int key) {
        return [key] { headless::PressKey(key); };
    }
    static std::function<void()> Release(int key) {
        return [key] { headless::ReleaseKey(key); };
    }
    // Down and up before the same pass: the loop drains both before it looks at its keys.
    static std::function<void()> Tap(int key) {
        return [key] {
            headless::PressKey(key);
            headless::ReleaseKey(key);
        };
    }

    bool timedOut = false;
};

using Modes = std::vector<BOOL>;

// Esc ends the loop after its pass with exit code 0, although the last message removed was the Esc
// key's own (wParam 27).
TEST_F(MainLoopTest, EscEndsWithExitCodeZero) {
    WriteSettings("fullscreen=n\n");
    EXPECT_EQ(Run({{3, Press(VK_ESCAPE)}}), 0);
    EXPECT_EQ(DeviceModes(), (Modes{TRUE}));
    EXPECT_GT(fake::CountCalls("Present"), 0);
    EXPECT_TRUE(headless::MessageBoxes().empty());
    ExpectAllReleased();
}

TEST_F(MainLoopTest, CloseButtonGivesZero) {
    WriteSettings("fullscreen=n\n");
    EXPECT_EQ(Run({{2, Press('H')}, {4, [] { headless::CloseButton(); }}}), 0);
    ExpectAllReleased();
}

// Alt+F4 closes the window through the default processing; it is no F4 command.
TEST_F(MainLoopTest, AltF4ClosesWithoutSwitching) {
    WriteSettings("fullscreen=n\n");
    EXPECT_EQ(Run({{2, [] { headless::PressSysKey(VK_F4); }}}), 0);
    EXPECT_EQ(DeviceModes(), (Modes{TRUE}));
    ExpectAllReleased();
}

TEST_F(MainLoopTest, F4TwiceReturnsToTheFirstMode) {
    WriteSettings("fullscreen=n\n");
    const int code = Run({{2, Press(VK_F4)},
                          {4, Release(VK_F4)},
                          {6, Press(VK_F4)},
                          {8, Release(VK_F4)},
                          {10, Press(VK_ESCAPE)}});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(DeviceModes(), (Modes{TRUE, FALSE, TRUE}));
    EXPECT_EQ(Settings.fullscreen, 0);
    EXPECT_EQ(keyDown[VK_F4], 0);
    // Each display had a scene of its own that was drawn.
    EXPECT_EQ(fake::CreatedObjects(fake::Kind::Device), 3);
    EXPECT_EQ(fake::CreatedObjects(fake::Kind::Direct3D), 3);
    ExpectAllReleased();
}

TEST_F(MainLoopTest, FullscreenStartSwitchesToWindowed) {
    WriteSettings("fullscreen=y\nwidth=640\nheight=480\ncolorbit=32\n");
    Run({{2, Press(VK_F4)}, {3, Release(VK_F4)}, {5, Press(VK_ESCAPE)}});
    EXPECT_EQ(DeviceModes(), (Modes{FALSE, TRUE}));
    const auto& creations = fake::DeviceCreations();
    ASSERT_FALSE(creations.empty());
    // The rebuild keeps width, height and colour depth.
    EXPECT_EQ(creations.front().parameters.BackBufferWidth, 640u);
    EXPECT_EQ(creations.back().parameters.AutoDepthStencilFormat, D3DFMT_D24X8);
    ExpectAllReleased();
}

// Key-down messages drained before the same pass give one switch; a later repeat of the held key
// gives one more.
TEST_F(MainLoopTest, SeveralF4DownsInOnePassGiveOneSwitch) {
    WriteSettings("fullscreen=n\n");
    Run({{2,
          [] {
              headless::PressKey(VK_F4);
              headless::PressKey(VK_F4);
              headless::PressKey(VK_F4);
          }},
         {5, Press(VK_F4)},
         {7, Release(VK_F4)},
         {9, Press(VK_ESCAPE)}});
    EXPECT_EQ(DeviceModes(), (Modes{TRUE, FALSE, TRUE}));
    ExpectAllReleased();
}

// Esc and F4 in the same pass: the display is rebuilt first, then the loop ends and tears it down.
TEST_F(MainLoopTest, EscAndF4InOnePassRebuildThenEnd) {
    WriteSettings("fullscreen=n\n");
    const int code = Run({{2, [] {
                               headless::PressKey(VK_F4);
                               headless::PressKey(VK_ESCAPE);
                           }}});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(DeviceModes(), (Modes{TRUE, FALSE}));
    EXPECT_EQ(fake::CallsNamed("Release").back(), "Release(direct3d)");
    ExpectAllReleased();
}

// A rebuild that fails ends the program as a failure (1) once its message has been shown.
TEST_F(MainLoopTest, FailingRebuildReturnsOneAfterItsMessage) {
    WriteSettings("fullscreen=n\n");
    const int code = Run({{2,
                           [] {
                               fake::FailAllCalls("CreateDevice");
                               headless::PressKey(VK_F4);
                           }},
                          {20, Press(VK_ESCAPE)}});
    EXPECT_EQ(code, 1);
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(headless::MessageBoxes()[0].text, "Couldn't create Direct3D device interface.");
    EXPECT_EQ(headless::MessageBoxes()[0].owner, nullptr);
    EXPECT_EQ(DeviceModes(), (Modes{TRUE}));
    ExpectAllReleased();
}

// Ctrl+L while frames are drawn switches the language of every later box, also of a failing
// rebuild's.
TEST_F(MainLoopTest, RebuildFailureAfterCtrlLIsSlovak) {
    WriteSettings("fullscreen=n\n");
    const int code = Run({{2,
                           [] {
                               headless::PressKey(VK_CONTROL);
                               headless::PressKey('L');
                           }},
                          {4,
                           [] {
                               headless::ReleaseKey('L');
                               headless::ReleaseKey(VK_CONTROL);
                           }},
                          {6,
                           [] {
                               fake::FailAllCalls("CreateDevice");
                               headless::PressKey(VK_F4);
                           }},
                          {20, Press(VK_ESCAPE)}});
    EXPECT_EQ(code, 1);
    EXPECT_EQ(useEnglish, 0);
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(headless::MessageBoxes()[0].text, GetMessageEntry(MessageKey::CreateDeviceFailed).slovakText);
    EXPECT_EQ(headless::MessageBoxes()[0].caption, "ERROR");
    EXPECT_EQ(headless::MessageBoxes()[0].type, static_cast<UINT>(MB_ICONEXCLAMATION));
    ExpectAllReleased();
}

TEST_F(MainLoopTest, FailingStartReturnsOne) {
    WriteSettings("fullscreen=n\n");
    fake::FailCall("Direct3DCreate8");
    EXPECT_EQ(Run({{2, Press(VK_ESCAPE)}}), 1);
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(headless::MessageBoxes()[0].caption, "Error");
    EXPECT_EQ(fake::CountCalls("BeginScene"), 0);
    ExpectAllReleased();
}

struct QuestionCase {
    const char* name;
    const char* settings;  // null: no settings file
    int answer;
    const char* text;  // the question, null when none is asked
    const char* caption;
    BOOL windowed;
};

const QuestionCase questionCases[] = {
    {"MissingFileAnswerNo", nullptr, IDNO, "Would You Like To Run In Fullscreen Mode?", "Start FullScreen?",
     TRUE},
    {"MissingFileAnswerYes", nullptr, IDYES, "Would You Like To Run In Fullscreen Mode?", "Start FullScreen?",
     FALSE},
    {"SlovakMaybeAnswerYes", "language=1\nfullscreen=m\n", IDYES, "Cela obrazovka?",
     "Nastavenie obrazovky (pocas behu pomocou F4)", FALSE},
    {"SlovakMaybeAnswerNo", "language=1\nfullscreen=m\n", IDNO, "Cela obrazovka?",
     "Nastavenie obrazovky (pocas behu pomocou F4)", TRUE},
    // Yes keeps the mode the file held.
    {"MaybeThenNoAnswerYes", "fullscreen=m\nfullscreen=n\n", IDYES,
     "Would You Like To Run In Fullscreen Mode?", "Start FullScreen?", TRUE},
    {"NoQuestionWindowed", "fullscreen=n\n", IDYES, nullptr, nullptr, TRUE},
    {"NoQuestionFullscreen", "fullscreen=y\n", IDNO, nullptr, nullptr, FALSE},
};

TEST_F(MainLoopTest, FullscreenQuestion) {
    for (const QuestionCase& c : questionCases) {
        SCOPED_TRACE(c.name);
        headless::Install();
        ResetAppState();
        fake::Reset();
        std::remove("data/init.txt");
        if (c.settings != nullptr) {
            WriteSettings(c.settings);
        }
        headless::AnswerNextMessageBox(c.answer);
        Run({{2, Press(VK_ESCAPE)}});
        const auto& boxes = headless::MessageBoxes();
        if (c.text == nullptr) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].owner, nullptr);
            EXPECT_EQ(boxes[0].text, c.text);
            EXPECT_EQ(boxes[0].caption, c.caption);
            EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
        }
        EXPECT_EQ(DeviceModes(), (Modes{c.windowed}));
        ExpectAllReleased();
    }
}

// No frame is drawn while the window is minimised, but Esc is still looked at in those passes.
TEST_F(MainLoopTest, NoFramesWhileMinimised) {
    WriteSettings("fullscreen=n\n");
    int scenesBeforeMinimise = 0;
    int scenesWhileMinimised = -1;
    int passesAfterEsc = -1;
    const int code = Run({{2, [] { headless::Minimize(); }},
                          {3,
                           [&] {
                               scenesBeforeMinimise = fake::CountCalls("BeginScene");
                               fake::ClearCalls();
                           }},
                          {8, [] { headless::Restore(); }},
                          {9, [&] { scenesWhileMinimised = fake::CountCalls("BeginScene"); }},
                          {12, [] { headless::Minimize(); }},
                          {14,
                           [&] {
                               fake::ClearCalls();
                               // A minimised window has no keyboard focus: the entry is set as the
                               // window procedure would have recorded it.
                               keyDown[VK_ESCAPE] = 1;
                           }},
                          {15, [&] { passesAfterEsc = 1; }}});
    EXPECT_EQ(code, 0);  // the last message removed was the minimising WM_SIZE's
    EXPECT_GT(scenesBeforeMinimise, 0);
    EXPECT_EQ(scenesWhileMinimised, 0);
    EXPECT_EQ(passesAfterEsc, -1);  // the loop ended in the pass that saw Esc
    EXPECT_EQ(fake::CountCalls("BeginScene"), 0);
    EXPECT_EQ(windowActive, 0);
    ExpectAllReleased();
}

// A size change of the window reaches the projection while the scene exists.
TEST_F(MainLoopTest, SizeChangeSetsTheProjection) {
    WriteSettings("fullscreen=n\n");
    D3DMATRIX projection = {};
    bool sawProjection = false;
    Run({{2,
          [] {
              fake::ClearCalls();
              headless::Resize(1000, 500);
          }},
         {3,
          [&] {
              for (const fake::TransformCall& call : fake::Transforms()) {
                  if (call.state == D3DTS_PROJECTION) {
                      projection = call.matrix;
                      sawProjection = true;
                  }
              }
          }},
         {4, Press(VK_ESCAPE)}});
    ASSERT_TRUE(sawProjection);
    EXPECT_NEAR(projection._22, 2.4142134f, 1e-5f);
    EXPECT_NEAR(projection._11, 2.4142134f / 2.0f, 1e-5f);  // aspect 1000 / 500
    ExpectAllReleased();
}

// WM_SIZE straight to the procedure: with a scene it sets the projection, without one nothing.
TEST_F(MainLoopTest, WindowProcSizeOnlyWithAScene) {
    WriteSettings("fullscreen=n\n");
    int withScene = -1;
    int withoutScene = -1;
    Run({{2,
          [&] {
              fake::ClearCalls();
              EXPECT_EQ(WindowProc(mainWindow, WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480)), 0);
              withScene = static_cast<int>(fake::Transforms().size());
              Scene* kept = scene;
              scene = nullptr;
              fake::ClearCalls();
              EXPECT_EQ(WindowProc(mainWindow, WM_SIZE, SIZE_RESTORED, MAKELPARAM(320, 200)), 0);
              withoutScene = static_cast<int>(fake::Transforms().size());
              scene = kept;
          }},
         {3, Press(VK_ESCAPE)}});
    EXPECT_EQ(withScene, 1);
    EXPECT_EQ(withoutScene, 0);
    ExpectAllReleased();
}

// What the frame of one pass showed of the keys the frame drawing reads.
struct FrameSeen {
    bool wireframe = false;
    bool screenshot = false;
    bool helpPanel = false;
};

// The frame of every pass up to lastPass (index = pass), as the device heard it; the script's
// actions run as in Run, and the run ends with the close button at lastPass.
class FramesSeenTest : public MainLoopTest {
protected:
    void TearDown() override {
        RemoveScreenshots();
        MainLoopTest::TearDown();
    }

    std::vector<FrameSeen> RunSeeingFrames(const std::map<int, std::function<void()>>& script, int lastPass) {
        std::vector<FrameSeen> frames;
        std::map<int, std::function<void()>> everyPass;
        for (int pass = 0; pass <= lastPass; ++pass) {
            everyPass[pass] = [&frames, &script, pass, lastPass] {
                // The hook runs once the pass has drained the queue, before its frame: the calls
                // since the last hook are the frame of the pass before.
                if (pass > 0) {
                    FrameSeen seen;
                    const std::vector<std::string> states = fake::CallsNamed("SetRenderState");
                    seen.wireframe =
                        std::find(states.begin(), states.end(),
                                  "SetRenderState(D3DRS_FILLMODE,D3DFILL_WIREFRAME)") != states.end();
                    seen.screenshot = fake::CountCalls("GetFrontBuffer") > 0;
                    // The frame rate is one text; the help panel adds a text a line.
                    seen.helpPanel = fake::CountCalls("DrawPrimitiveUP") > 1;
                    frames.push_back(seen);
                }
                fake::ClearCalls();
                if (auto action = script.find(pass); action != script.end()) action->second();
                if (pass == lastPass) headless::CloseButton();
            };
        }
        EXPECT_EQ(Run(std::move(everyPass)), 0);
        return frames;
    }

    static int ScreenshotsWritten() {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            count += entry.path().filename().string().rfind("screen", 0) == 0;
        }
        return count;
    }
    static void RemoveScreenshots() {
        std::vector<std::filesystem::path> shots;
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            if (entry.path().filename().string().rfind("screen", 0) == 0) shots.push_back(entry.path());
        }
        for (const auto& shot : shots) std::filesystem::remove(shot);
    }
};

struct KeyCase {
    const char* name;
    int key;
    bool FrameSeen::*effect;
    int pressPass;
    int releasePass;   // equal to pressPass: down and up before the same pass
    bool byFocusLoss;  // released by the window losing the focus instead of the key going up
    std::vector<int> framesWithEffect;
};

// Input queued at pass n is drained before the frame of pass n + 1.
const KeyCase keyCases[] = {
    {"PTapped", 'P', &FrameSeen::wireframe, 3, 3, false, {4}},
    {"HTapped", 'H', &FrameSeen::helpPanel, 3, 3, false, {4}},
    {"F12Tapped", VK_F12, &FrameSeen::screenshot, 3, 3, false, {4}},
    // Held keys act in every frame while down, and not after: the press is forgotten after its pass.
    {"PHeld", 'P', &FrameSeen::wireframe, 3, 6, false, {4, 5, 6}},
    {"HHeld", 'H', &FrameSeen::helpPanel, 3, 6, false, {4, 5, 6}},
    {"F12Held", VK_F12, &FrameSeen::screenshot, 3, 6, false, {4, 5, 6}},
    // The focus leaving releases a held key; a press that came just before it still counts once.
    {"F12HeldUntilTheFocusGoes", VK_F12, &FrameSeen::screenshot, 3, 6, true, {4, 5, 6}},
    {"F12PressedAsTheFocusGoes", VK_F12, &FrameSeen::screenshot, 3, 3, true, {4}},
    {"PPressedAsTheFocusGoes", 'P', &FrameSeen::wireframe, 3, 3, true, {4}},
};

TEST_F(FramesSeenTest, KeysOfTheFrameCountForEveryPassTheyWereDownIn) {
    for (const KeyCase& c : keyCases) {
        SCOPED_TRACE(c.name);
        headless::Install();
        ResetAppState();
        fake::Reset();
        RemoveScreenshots();
        WriteSettings("fullscreen=n\n");
        const int key = c.key;
        const bool byFocusLoss = c.byFocusLoss;
        const auto release = [key, byFocusLoss] {
            if (byFocusLoss) {
                headless::LoseFocus();
            } else {
                headless::ReleaseKey(key);
            }
        };
        std::map<int, std::function<void()>> script;
        if (c.releasePass == c.pressPass) {
            script[c.pressPass] = [key, release] {
                headless::PressKey(key);
                release();
            };
        } else {
            script[c.pressPass] = Press(key);
            script[c.releasePass] = release;
        }
        const std::vector<FrameSeen> frames = RunSeeingFrames(script, 10);
        std::vector<int> withEffect;
        for (int pass = 0; pass < static_cast<int>(frames.size()); ++pass) {
            if (frames[pass].*c.effect) withEffect.push_back(pass);
        }
        EXPECT_EQ(withEffect, c.framesWithEffect);
        if (c.key == VK_F12) {
            EXPECT_EQ(ScreenshotsWritten(), static_cast<int>(c.framesWithEffect.size()));
        }
        ExpectAllReleased();
    }
}

// Ctrl+L pressed and let go within one pass switches the language once, as a held one does.
TEST_F(FramesSeenTest, CtrlLTappedSwitchesTheLanguageOncePerTap) {
    WriteSettings("fullscreen=n\n");
    RunSeeingFrames({{3,
                      [] {
                          headless::PressKey(VK_CONTROL);
                          headless::PressKey('L');
                          headless::ReleaseKey('L');
                          headless::ReleaseKey(VK_CONTROL);
                      }}},
                    8);
    EXPECT_EQ(useEnglish, 0);
    // Ctrl held, L tapped in three passes: three switches, one each.
    headless::Install();
    ResetAppState();
    fake::Reset();
    std::vector<int> englishAfterEachTap;
    const auto seeLanguage = [&] { englishAfterEachTap.push_back(useEnglish); };
    RunSeeingFrames({{2, Press(VK_CONTROL)},
                     {3, Tap('L')},
                     {5, seeLanguage},
                     {6, Tap('L')},
                     {8, seeLanguage},
                     {9, Tap('L')},
                     {11, seeLanguage},
                     {12, Release(VK_CONTROL)}},
                    14);
    EXPECT_EQ(englishAfterEachTap, (std::vector<int>{0, 1, 0}));
    ExpectAllReleased();
}

// Esc pressed and let go before one pass ends the loop in that pass.
TEST_F(MainLoopTest, EscTappedEndsInThatPass) {
    WriteSettings("fullscreen=n\n");
    bool passAfterTheTap = false;
    bool passAfterThat = false;
    const int code =
        Run({{2, Tap(VK_ESCAPE)}, {3, [&] { passAfterTheTap = true; }}, {4, [&] { passAfterThat = true; }}});
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(passAfterTheTap);
    EXPECT_FALSE(passAfterThat);
    ExpectAllReleased();
}

struct F4Case {
    const char* name;
    std::map<int, std::function<void()>> script;  // Esc is held from pass 12 on to end the run
    std::vector<BOOL> modes;
};

TEST_F(MainLoopTest, F4TappedSwitchesOncePerPassItWentDownIn) {
    const auto f4Repeated = [] {
        headless::PressKey(VK_F4);
        headless::PressKey(VK_F4);  // an auto-repeat
        headless::ReleaseKey(VK_F4);
    };
    const F4Case cases[] = {
        {"Tapped", {{2, Tap(VK_F4)}}, {TRUE, FALSE}},
        {"TappedTwice", {{2, Tap(VK_F4)}, {6, Tap(VK_F4)}}, {TRUE, FALSE, TRUE}},
        {"DownRepeatUpInOnePass", {{2, f4Repeated}}, {TRUE, FALSE}},
        // A held key's repeats switch once each, as before: one here, one in the later pass.
        {"HeldWithARepeatLater",
         {{2, Press(VK_F4)}, {5, Press(VK_F4)}, {8, Release(VK_F4)}},
         {TRUE, FALSE, TRUE}},
        {"TappedWithEscTapped",
         {{2,
           [] {
               headless::PressKey(VK_F4);
               headless::ReleaseKey(VK_F4);
               headless::PressKey(VK_ESCAPE);
               headless::ReleaseKey(VK_ESCAPE);
           }}},
         {TRUE, FALSE}},
    };
    for (const F4Case& c : cases) {
        SCOPED_TRACE(c.name);
        headless::Install();
        ResetAppState();
        fake::Reset();
        WriteSettings("fullscreen=n\n");
        std::map<int, std::function<void()>> script = c.script;
        script.emplace(12, Press(VK_ESCAPE));
        EXPECT_EQ(Run(script), 0);
        EXPECT_EQ(DeviceModes(), c.modes);
        ExpectAllReleased();
    }
}

}  // namespace

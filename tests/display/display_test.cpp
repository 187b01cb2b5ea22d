// CreateDisplay and DestroyDisplay against the recording device and the headless host: the
// presentation parameters, the window, every failing step with its boxes, and what is released.
#include <functional>

#include "display_fixture.h"

namespace {

const D3DFORMAT desktopFormat = D3DFMT_X1R5G5B5;  // unlike any format colorbit asks for

// Called before Create, because the windowed cases and the fullscreen ones with an unlisted depth
// expect this adapter format to come back as the back buffer format.
void UseDesktopFormat() {
    D3DDISPLAYMODE mode = {1280, 1024, 60, desktopFormat};
    fake::SetAdapterDisplayMode(mode);
}

// Outer window rectangle for a client area of width by height, without a menu. Its left and top
// are offsets from the client origin, so they are zero or negative, and the outer width is right
// minus left rather than right.
RECT GrownRect(int width, int height) {
    RECT frame = {0, 0, width, height};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    return frame;
}

}  // namespace

// The first three fields are the input of one creation, the last three what the device must then
// be asked for.
struct ParameterCase {
    BYTE fullscreen;
    int colorbit;
    int synchronization;
    D3DFORMAT backBuffer;
    D3DFORMAT depth;
    UINT interval;
};

class PresentationParameters : public DisplayTest, public ::testing::WithParamInterface<ParameterCase> {};

// The fixture's Create stores width, height and colorbit in Settings, so synchronization and
// multisample have to be set before it runs. The multisample value 4 must arrive as
// D3DMULTISAMPLE_4_SAMPLES.
TEST_P(PresentationParameters, FollowTheModeAndColourDepth) {
    const ParameterCase& c = GetParam();
    UseDesktopFormat();
    Settings.synchronization = c.synchronization;
    Settings.multisample = 4;
    ASSERT_TRUE(Create(640, 480, c.colorbit, c.fullscreen));

    ASSERT_EQ(fake::DeviceCreations().size(), 1u);
    const fake::DeviceCreation& creation = fake::DeviceCreations()[0];
    EXPECT_EQ(creation.adapter, UINT(D3DADAPTER_DEFAULT));
    EXPECT_EQ(creation.deviceType, D3DDEVTYPE_HAL);
    EXPECT_EQ(creation.focusWindow, mainWindow);
    EXPECT_EQ(creation.behaviorFlags, DWORD(D3DCREATE_HARDWARE_VERTEXPROCESSING));
    const D3DPRESENT_PARAMETERS& p = creation.parameters;
    if (c.fullscreen) {
        EXPECT_EQ(p.BackBufferWidth, 640u);
        EXPECT_EQ(p.BackBufferHeight, 480u);
    } else {
        // In a window the back buffer must match the client area, not the outer frame. The client
        // size is first checked to be 640 by 480, so that a wrongly sized window cannot pass
        // merely by agreeing with an equally wrong back buffer.
        RECT client = {};
        GetClientRect(mainWindow, &client);
        EXPECT_EQ(client.right - client.left, 640);
        EXPECT_EQ(client.bottom - client.top, 480);
        EXPECT_EQ(p.BackBufferWidth, UINT(client.right - client.left));
        EXPECT_EQ(p.BackBufferHeight, UINT(client.bottom - client.top));
    }
    EXPECT_EQ(p.BackBufferFormat, c.backBuffer);
    EXPECT_EQ(p.BackBufferCount, 1u);
    EXPECT_EQ(p.MultiSampleType, D3DMULTISAMPLE_4_SAMPLES);
    EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_DISCARD);
    EXPECT_EQ(p.hDeviceWindow, mainWindow);
    EXPECT_EQ(p.Windowed, c.fullscreen ? FALSE : TRUE);
    EXPECT_EQ(p.EnableAutoDepthStencil, TRUE);
    EXPECT_EQ(p.AutoDepthStencilFormat, c.depth);
    EXPECT_EQ(p.Flags, 0u);
    EXPECT_EQ(p.FullScreen_RefreshRateInHz, 0u);
    // Direct3D 8 wants the default interval, 0, for a windowed device, so the windowed rows expect
    // 0 even where synchronization is 1.
    EXPECT_EQ(p.FullScreen_PresentationInterval, c.interval);
    // The fixture hands fullscreen over as an argument without storing it, so CreateDisplay itself
    // has to keep this setting right. The F4 switch later flips it.
    EXPECT_EQ(Settings.fullscreen, c.fullscreen);
}

// Depths 16 and 24 pair with a D16 depth buffer, the others with D24X8. The fullscreen depths 15
// and 8 have no format of their own and fall back to the desktop's. In fullscreen, synchronization
// 1 gives INTERVAL_ONE and 0 gives INTERVAL_IMMEDIATE.
INSTANTIATE_TEST_SUITE_P(
    Modes, PresentationParameters,
    ::testing::Values(ParameterCase{1, 16, 0, D3DFMT_R5G6B5, D3DFMT_D16, UINT(D3DPRESENT_INTERVAL_IMMEDIATE)},
                      ParameterCase{1, 24, 0, D3DFMT_R8G8B8, D3DFMT_D16, UINT(D3DPRESENT_INTERVAL_IMMEDIATE)},
                      ParameterCase{1, 32, 1, D3DFMT_X8R8G8B8, D3DFMT_D24X8, UINT(D3DPRESENT_INTERVAL_ONE)},
                      ParameterCase{1, 15, 0, desktopFormat, D3DFMT_D24X8,
                                    UINT(D3DPRESENT_INTERVAL_IMMEDIATE)},
                      ParameterCase{1, 8, 1, desktopFormat, D3DFMT_D24X8, UINT(D3DPRESENT_INTERVAL_ONE)},
                      ParameterCase{0, 16, 1, desktopFormat, D3DFMT_D16, 0},
                      ParameterCase{0, 24, 0, desktopFormat, D3DFMT_D16, 0},
                      ParameterCase{0, 32, 1, desktopFormat, D3DFMT_D24X8, 0}),
    [](const auto& info) {
        // GoogleTest needs a unique name of letters, digits and underscores for each row. The row
        // {1, 32, 1, ...} becomes Fullscreen32_Synchronized. Synchronization does not tell two
        // rows apart here, since each pair of mode and depth occurs once.
        return std::string(info.param.fullscreen ? "Fullscreen" : "Windowed") +
               std::to_string(info.param.colorbit) + (info.param.synchronization ? "_Synchronized" : "");
    });

TEST_F(DisplayTest, WindowedWindowIsPlacedShownAndFocused) {
    ASSERT_TRUE(Create(800, 600, 16, 0));
    ASSERT_NE(mainWindow, nullptr);
    const RECT frame = GrownRect(800, 600);
    RECT window = {};
    GetWindowRect(mainWindow, &window);
    // The client area, not the frame, lands at 20, 30 on the screen. With a left border of 4
    // pixels, for instance, frame.left is -4 and the window starts at 16.
    EXPECT_EQ(window.left, frame.left + 20);
    EXPECT_EQ(window.top, frame.top + 30);
    EXPECT_EQ(window.right - window.left, frame.right - frame.left);
    EXPECT_EQ(window.bottom - window.top, frame.bottom - frame.top);
    const DWORD style = DWORD(GetWindowLongA(mainWindow, GWL_STYLE));
    // Win32 adds WS_CLIPSIBLINGS to every overlapped window.
    EXPECT_EQ(style & ~DWORD(WS_VISIBLE | WS_CLIPSIBLINGS), DWORD(WS_OVERLAPPEDWINDOW));
    // WS_VISIBLE was masked out of the comparison above, so it needs this check of its own.
    EXPECT_TRUE(style & WS_VISIBLE);
    EXPECT_EQ(headless::FocusedWindow(), mainWindow);
    char title[32] = {};
    GetWindowTextA(mainWindow, title, sizeof title);
    EXPECT_STREQ(title, "Lumaveth");
    EXPECT_TRUE(headless::MessageBoxes().empty());
    EXPECT_NE(scene, nullptr);
    EXPECT_EQ(sceneFailed, 0);
}

TEST_F(DisplayTest, FullscreenWindowTakesThePopupStyle) {
    ASSERT_TRUE(Create(800, 600, 32, 1));
    // The whole style word is compared with nothing masked, unlike in the windowed test, so one
    // extra or missing bit fails here.
    EXPECT_EQ(DWORD(GetWindowLongA(mainWindow, GWL_STYLE)), 0x90080000u);
    EXPECT_EQ(headless::FocusedWindow(), mainWindow);
    // No SetWindowPos in fullscreen: the window keeps the size it was created with.
    const RECT frame = GrownRect(800, 600);
    RECT window = {};
    GetWindowRect(mainWindow, &window);
    EXPECT_EQ(window.right - window.left, frame.right - frame.left);
}

// Pins the order of the start: the Direct3D object, the adapter mode, the device, then culling and
// lighting before other device calls. A scene that drew or created resources earlier would shift
// these positions.
TEST_F(DisplayTest, FirstDeviceCallsAreTheRenderStates) {
    ASSERT_TRUE(Create());
    const int created = IndexOfPrefix("CreateDevice(");
    ASSERT_GE(created, 0);
    // Guards the two index accesses below, which would run past the end if creation had stopped
    // right after the device.
    ASSERT_GT(Calls().size(), size_t(created + 2));
    EXPECT_EQ(Calls()[created + 1], "SetRenderState(D3DRS_CULLMODE,D3DCULL_NONE)");
    EXPECT_EQ(Calls()[created + 2], "SetRenderState(D3DRS_LIGHTING,FALSE)");
    EXPECT_EQ(Calls()[0], "Direct3DCreate8(220)");
    EXPECT_EQ(Calls()[1], "GetAdapterDisplayMode(0)");
    // The window is recorded as the word hwnd and not as its value, which keeps the text the same
    // from run to run.
    EXPECT_EQ(Calls()[created], "CreateDevice(0,D3DDEVTYPE_HAL,hwnd,D3DCREATE_HARDWARE_VERTEXPROCESSING)");
}

TEST_F(DisplayTest, HardwareFailingFallsBackToSoftwareAndDropsTheLeftReference) {
    // The first CreateDevice call fails yet still hands out a device, which the caller then owns
    // and has to release.
    fake::FailCall("CreateDevice", 1, D3DERR_NOTAVAILABLE, /*leaveObject=*/true);
    ASSERT_TRUE(Create());
    ASSERT_EQ(fake::DeviceCreations().size(), 2u);
    EXPECT_EQ(fake::DeviceCreations()[0].behaviorFlags, DWORD(D3DCREATE_HARDWARE_VERTEXPROCESSING));
    EXPECT_EQ(fake::DeviceCreations()[1].behaviorFlags, DWORD(D3DCREATE_SOFTWARE_VERTEXPROCESSING));
    // Compared byte for byte, so the software attempt may differ from the hardware one in its
    // behaviour flags but not in its presentation parameters.
    EXPECT_EQ(std::memcmp(&fake::DeviceCreations()[0].parameters, &fake::DeviceCreations()[1].parameters,
                          sizeof(D3DPRESENT_PARAMETERS)),
              0);
    // The reference the failed call handed out is released before the second attempt.
    const int released = IndexOf("Release(device)");
    // IndexOf returns -1 for a missing call, and -1 would satisfy the order check below, so the
    // release must first be shown to exist.
    EXPECT_GE(released, 0);
    EXPECT_LT(released, IndexOf("CreateDevice(0,D3DDEVTYPE_HAL,hwnd,D3DCREATE_SOFTWARE_VERTEXPROCESSING)"));
    // Two devices were made, one by the failed call and one by the retry, and the retry's is the
    // one left alive.
    EXPECT_EQ(fake::CreatedObjects(fake::Kind::Device), 2);
    EXPECT_EQ(fake::LiveObjects(fake::Kind::Device), 1);
    EXPECT_EQ(fake::Errors(), std::vector<std::string>{});
    EXPECT_TRUE(headless::MessageBoxes().empty());
}

TEST_F(DisplayTest, TeardownReleasesEverythingOnceAndNullsTheHandles) {
    ASSERT_TRUE(Create());
    // The scene goes before the recording is cleared, so the list below holds just what
    // DestroyDisplay releases: the device first, then the Direct3D object that made it.
    delete scene;
    scene = nullptr;
    fake::ClearCalls();
    DestroyDisplay();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Release(device)", "Release(direct3d)"}));
    EXPECT_EQ(direct3d, nullptr);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(mainWindow, nullptr);
    EXPECT_TRUE(headless::Windows().empty());
    // A successful teardown keeps appInstance, since the next CreateDisplay needs it. It is
    // dropped when unregistering the class fails, as TeardownFailures checks.
    EXPECT_NE(appInstance, nullptr);
    EXPECT_TRUE(headless::MessageBoxes().empty());
    ExpectAllReleased();
    // A second teardown touches nothing again; only the class is found unregistered.
    DestroyDisplay();
    EXPECT_EQ(fake::Errors(), std::vector<std::string>{});
    ExpectBoxes({{MessageKey::UnregisterClassFailed, nullptr}});
}

// One step that is made to fail, with the boxes expected from it in the order they appear.
struct TeardownFailure {
    headless::Failure failure;
    std::vector<MessageKey> messages;
};

class TeardownFailures : public DisplayTest,
                         public ::testing::WithParamInterface<std::tuple<TeardownFailure, int>> {};

TEST_P(TeardownFailures, ShowTheirMessageAndGoOn) {
    const auto& [c, english] = GetParam();
    ASSERT_TRUE(Create());
    delete scene;
    scene = nullptr;
    // The language and the failure are set after Create, so both affect the teardown alone and the
    // display stands normally before it.
    useEnglish = english;
    headless::FailNext(c.failure);
    DestroyDisplay();
    std::vector<ExpectedBox> expected;
    for (MessageKey key : c.messages) expected.push_back({key, nullptr});
    ExpectBoxes(expected);
    // The handle is cleared even when DestroyWindow failed, and ExpectAllReleased below shows that
    // a failing window step does not keep the device or Direct3D alive.
    EXPECT_EQ(mainWindow, nullptr);
    EXPECT_EQ(appInstance, nullptr);  // forgotten once unregistering failed
    ExpectAllReleased();
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TeardownFailures,
    // A window that could not be destroyed keeps its class registered, so unregistering fails too.
    ::testing::Combine(::testing::Values(TeardownFailure{headless::Failure::DestroyWindow,
                                                         {MessageKey::DestroyWindowFailed,
                                                          MessageKey::UnregisterClassFailed}},
                                         TeardownFailure{headless::Failure::UnregisterClass,
                                                         {MessageKey::UnregisterClassFailed}}),
                       ::testing::Values(1, 0)),
    [](const auto& info) {
        // Names such as DestroyWindow_Slovak, one for each pairing of the two failures with the
        // two languages.
        return std::string(std::get<0>(info.param).failure == headless::Failure::DestroyWindow
                               ? "DestroyWindow"
                               : "UnregisterClass") +
               (std::get<1>(info.param) ? "_English" : "_Slovak");
    });

// ---- the failure table of CreateDisplay ---------------------------------------------------------

struct CreationFailure {
    // Becomes part of the test name, so it may hold letters and digits but no spaces.
    const char* name;
    // Arms the failure. Check calls it right before Create, so that call numbers count from the
    // creation under test.
    std::function<void()> arrange;
    std::vector<MessageKey> messages;  // in order; TextureMissing is owned by the window
    // False for steps that fail before a window stands; Check then also demands that CreateDevice
    // was not reached.
    bool windowExisted;
};

// A failure after the Direct3D object exists runs the teardown before its own box. With
// RegisterClassEx failing, that teardown finds no class, so UnregisterClassFailed comes first.
// With CreateWindowEx failing, the class is registered and goes quietly, which leaves one box.
std::vector<CreationFailure> CreationFailures() {
    return {
        {"Direct3DCreate8", [] { fake::FailCall("Direct3DCreate8"); }, {MessageKey::Direct3DFailed}, false},
        {"RegisterClassEx",
         [] { headless::FailNext(headless::Failure::RegisterClassEx); },
         {MessageKey::UnregisterClassFailed, MessageKey::RegisterClassFailed},
         false},
        {"CreateWindowEx",
         [] { headless::FailNext(headless::Failure::CreateWindowEx); },
         {MessageKey::CreateWindowFailed},
         false},
        {"GetAdapterDisplayMode",
         [] { fake::FailCall("GetAdapterDisplayMode"); },
         {MessageKey::DisplayModeFailed},
         true},
        {"CreateDevice",
         [] { fake::FailAllCalls("CreateDevice", D3DERR_NOTAVAILABLE); },
         {MessageKey::CreateDeviceFailed},
         true},
        {"CreateDeviceLeavingReferences",
         [] {
             // Calls 1 and 2 are the hardware and the software attempt. Each fails and leaves a
             // device behind, so ExpectAllReleased passes only if both are given back.
             fake::FailCall("CreateDevice", 1, D3DERR_NOTAVAILABLE, true);
             fake::FailCall("CreateDevice", 2, D3DERR_NOTAVAILABLE, true);
         },
         {MessageKey::CreateDeviceFailed},
         true},
        {"VertexBuffer", [] { fake::FailCall("CreateVertexBuffer"); }, {MessageKey::SceneFailed}, true},
        {"VertexBufferLock", [] { fake::FailCall("Lock"); }, {MessageKey::SceneFailed}, true},
        // The font's glyph texture is the first texture made, the Earth texture the second.
        {"Font", [] { fake::FailCall("CreateTexture", 1); }, {MessageKey::SceneFailed}, true},
        {"Texture",
         [] { fake::FailCall("CreateTexture", 2); },
         {MessageKey::TextureMissing, MessageKey::SceneFailed},
         true},
    };
}

class CreationFailures_ : public DisplayTest,
                          public ::testing::WithParamInterface<std::tuple<CreationFailure, int, bool>> {
protected:
    void Check(const CreationFailure& c, int english, BYTE fullscreen) {
        useEnglish = english;
        // Drops the calls, device creations and boxes of a display built before a switch, so the
        // checks below see this creation alone.
        fake::ClearCalls();
        headless::ClearMessageBoxes();
        c.arrange();
        EXPECT_FALSE(Create(800, 600, 16, fullscreen));
        // TextureMissing is owned by the window, which still stands when it is shown.
        const HWND window =
            fake::DeviceCreations().empty() ? nullptr : fake::DeviceCreations().back().focusWindow;
        std::vector<ExpectedBox> expected;
        for (MessageKey key : c.messages) {
            expected.push_back({key, key == MessageKey::TextureMissing ? window : nullptr});
        }
        ExpectBoxes(expected);
        EXPECT_EQ(direct3d, nullptr);
        EXPECT_EQ(device, nullptr);
        EXPECT_EQ(mainWindow, nullptr);
        EXPECT_EQ(scene, nullptr);
        EXPECT_TRUE(headless::Windows().empty());
        ExpectAllReleased();
        // The ShowCursor counter starts at 0. Hiding the cursor takes it to -1, so a failed
        // creation that hid it must also have shown it again.
        EXPECT_EQ(headless::CursorDisplayCount(), 0);
        if (!c.windowExisted) {
            EXPECT_EQ(fake::CountCalls("CreateDevice"), 0);
        }
    }
};

TEST_P(CreationFailures_, ShowExactlyTheirMessagesAndReleaseEverything) {
    const auto& [c, english, afterSwitch] = GetParam();
    SCOPED_TRACE(c.name);
    if (afterSwitch) {
        // An F4 switch: a display that stood is torn down first; the failed rebuild must not touch
        // any of its objects again.
        ASSERT_TRUE(Create(800, 600, 16, 0));
        // Flips Settings.fullscreen from 0 to 1, in line with the fullscreen argument that Check
        // gets below.
        TearDownForSwitch();
    }
    Check(c, english, afterSwitch ? 1 : 0);
}

// Ten failures, two languages and with or without a preceding switch give 40 tests, with names
// like Font_Slovak_AfterSwitch.
INSTANTIATE_TEST_SUITE_P(Steps, CreationFailures_,
                         ::testing::Combine(::testing::ValuesIn(CreationFailures()), ::testing::Values(1, 0),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_English" : "_Slovak") +
                                    (std::get<2>(info.param) ? "_AfterSwitch" : "");
                         });

TEST_F(DisplayTest, Direct3DFailingTouchesNothingElse) {
    fake::FailCall("Direct3DCreate8");
    EXPECT_FALSE(Create());
    // The complete call list is compared, so asking for the adapter mode or releasing anything
    // after the failure would show up.
    EXPECT_EQ(Calls(), std::vector<std::string>{"Direct3DCreate8(220)"});
    EXPECT_TRUE(headless::Windows().empty());
    // DestroyDisplay did not run: the class was never registered and no box says so.
    ExpectBoxes({{MessageKey::Direct3DFailed, nullptr}});
    EXPECT_NE(appInstance, nullptr);
}

TEST_F(DisplayTest, MissingTextureIsOwnedByTheWindowThenSceneFailed) {
    EmptyWorkingDirectory empty;
    // Without the fresh directory the test would run where data/ may exist, and the texture might
    // load.
    ASSERT_TRUE(empty.Ready());
    for (int english : {1, 0}) {
        SCOPED_TRACE(english);
        useEnglish = english;
        // SetUp runs once for the whole test, so the second language needs the failure flag, the
        // boxes and the fake put back by hand.
        sceneFailed = 0;
        headless::ClearMessageBoxes();
        fake::Reset();
        EXPECT_FALSE(Create(800, 600, 16, 1));
        ASSERT_EQ(fake::DeviceCreations().size(), 1u);
        const HWND window = fake::DeviceCreations()[0].focusWindow;
        ASSERT_NE(window, nullptr);
        // The first box appears while the window still stands and is owned by it. The second has
        // no owner, as the window is gone by then.
        ExpectBoxes({{MessageKey::TextureMissing, window}, {MessageKey::SceneFailed, nullptr}});
        ExpectAllReleased();
        EXPECT_TRUE(headless::Windows().empty());
        EXPECT_EQ(headless::CursorDisplayCount(), 0);
    }
}

TEST_F(DisplayTest, SwitchingTwiceBuildsFreshDisplaysAndReleasesTheOldOnes) {
    ASSERT_TRUE(Create(800, 600, 16, 0));
    IDirect3DDevice8* first = device;
    for (int pass = 0; pass < 2; ++pass) {
        TearDownForSwitch();
        // The fake still answers for a released device, so the first pointer can be asked about in
        // both passes.
        EXPECT_EQ(fake::RefCount(first), 0u);
        EXPECT_EQ(fake::LiveObjects(), 0);
        ASSERT_TRUE(Create(800, 600, 16, Settings.fullscreen));
        EXPECT_NE(device, nullptr);
    }
    // Two flips, 0 to 1 and back to 0, end in windowed mode. The first display and two rebuilds
    // make three devices.
    EXPECT_EQ(Settings.fullscreen, 0);
    EXPECT_EQ(fake::CreatedObjects(fake::Kind::Device), 3);
    EXPECT_EQ(fake::LiveObjects(fake::Kind::Device), 1);
    EXPECT_EQ(fake::LiveObjects(fake::Kind::Direct3D), 1);
    EXPECT_EQ(headless::Windows().size(), 1u);
    EXPECT_TRUE(headless::MessageBoxes().empty());
    EXPECT_EQ(fake::Errors(), std::vector<std::string>{});
}

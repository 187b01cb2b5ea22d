// GetFrontBuffer: the picture on the display at the display mode's size, A8R8G8B8 rows top-down.
// Fullscreen it is the last presented frame; windowed it is the whole desktop. Where the desktop
// cannot be read (SDL's offscreen driver), the device keeps the last frame for it.
#include <iterator>

#include "gl_device_fixture.h"

namespace {

using FrontBufferTest = GlDeviceTest;

// The program calls GetFrontBuffer in the middle of a frame: the frame being drawn is not what it
// gets, the one presented before it is.
TEST_F(FrontBufferTest, FullscreenFrontBufferIsTheLastPresentedFrame) {
    CreateDisplaySizedDevice();
    if (IsSkipped() || HasFatalFailure()) return;
    UseScreenSpaceStates();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFF0000, 1, 0);
    device->BeginScene();
    FillRect(0, 0, 10, 10, 0xFF00FF00);  // top-left corner: rows are top-down
    device->EndScene();
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1, 0);
    device->BeginScene();
    Picture during = ReadFront();
    device->EndScene();
    ASSERT_EQ(during.width, width);
    ASSERT_EQ(during.height, height);
    EXPECT_EQ(during.At(width / 2, height / 2), 0xFFFF0000u) << "opaque, from the presented frame";
    EXPECT_EQ(during.Rgb(5, 5), 0x00FF00u);
    EXPECT_EQ(during.Rgb(5, height - 5), 0xFF0000u);

    Picture after = PresentAndRead();
    EXPECT_EQ(after.Rgb(width / 2, height / 2), 0x0000FFu);
}

// A run of shots, one in the middle of each frame as while F12 is held: each holds the frame
// presented just before it, every pixel of it, and none of the frame being drawn (already partly
// drawn, and handed to the driver, when the shot is taken).
TEST_F(FrontBufferTest, EachShotOfARunHoldsTheFramePresentedBeforeIt) {
    CreateDisplaySizedDevice();
    if (IsSkipped() || HasFatalFailure()) return;
    UseScreenSpaceStates();
    const DWORD colors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
    DWORD presented = 0;
    int marked = -1;  // the column of the presented frame's mark
    for (int frame = 0; frame < static_cast<int>(std::size(colors)); ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colors[frame], 1, 0);
        device->BeginScene();
        const int mark = 8 * frame;
        FillRect(static_cast<float>(mark), 0, static_cast<float>(mark + 8), 8, 0xFF808080);
        if (frame > 0) {
            Picture shot = ReadFront();
            ASSERT_EQ(shot.width, width);
            EXPECT_EQ(shot.Count(0, 0, width, height, presented & 0xFFFFFF), width * height - 64);
            EXPECT_EQ(shot.Count(marked, 0, marked + 8, 8, 0x808080), 64) << "the presented frame's mark";
        }
        device->EndScene();
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        presented = colors[frame];
        marked = mark;
    }
}

// A fullscreen device covers the display with its window wherever the window was: its front
// buffer is the presented frame pixel for pixel, not shifted by where the window had been.
TEST_F(FrontBufferTest, FullscreenWindowMadeElsewhereStillFillsTheDisplay) {
    CreateDisplaySizedDevice(40, 30);
    if (IsSkipped() || HasFatalFailure()) return;
    // As under Wine's Direct3D 8: the device window is moved to the display's corner, and Win32
    // reports it there.
    RECT placed = {};
    ASSERT_TRUE(GetWindowRect(windows.back(), &placed));
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.top, 0);
    EXPECT_EQ(placed.right, width);
    EXPECT_EQ(placed.bottom, height);
    UseScreenSpaceStates();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFF0000, 1, 0);
    device->BeginScene();
    FillRect(0, 0, 10, 10, 0xFF00FF00);
    device->EndScene();
    Picture picture = PresentAndRead();
    ASSERT_EQ(picture.width, width);
    EXPECT_EQ(picture.Count(0, 0, 10, 10, 0x00FF00), 100) << "the top-left corner at the display's";
    EXPECT_EQ(picture.Rgb(10, 10), 0xFF0000u);
    EXPECT_EQ(picture.Rgb(width - 1, height - 1), 0xFF0000u) << "the frame reaches the display's far corner";
}

// Windowed, the front buffer is the whole desktop: the window's last presented frame at its place
// and what lies around it.
TEST_F(FrontBufferTest, WindowedFrontBufferIsTheWholeDesktop) {
    const int left = 100;
    const int top = 80;
    HWND window = MakeWindow(160, 120, left, top);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(CreateDevice(Windowed(window, 160, 120)), D3D_OK);
    UseScreenSpaceStates();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF00FF00, 1, 0);
    device->BeginScene();
    FillRect(0, 0, 1, 1, 0xFFFF0000);
    device->EndScene();
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1, 0);
    Picture picture = ReadFront();
    ASSERT_EQ(picture.width, static_cast<int>(desktop.Width));
    ASSERT_EQ(picture.height, static_cast<int>(desktop.Height));
    EXPECT_EQ(picture.At(left + 80, top + 60), 0xFF00FF00u);
    EXPECT_EQ(picture.Rgb(left, top), 0xFF0000u) << "the window's top-left pixel";
    EXPECT_EQ(picture.Count(left, top, left + 160, top + 120, 0x00FF00), 160 * 120 - 1);
    EXPECT_EQ(picture.Count(0, 0, static_cast<int>(desktop.Width), top, 0x00FF00), 0) << "above the window";
    EXPECT_EQ(picture.At(10, 10) >> 24, 0xFFu) << "opaque everywhere";
}

// What Present puts on the screen is there when the program next pumps its messages, with no
// other call of the device's in between, and a device's last frame stays on the screen after the
// device is released.
TEST_F(FrontBufferTest, PresentedFrameIsOnTheScreenAndStaysAfterRelease) {
    CreateDisplaySizedDevice();
    if (IsSkipped() || HasFatalFailure()) return;
    if (ReadScreen().width == 0) GTEST_SKIP() << "no X server to read the screen from";
    for (DWORD color : {0xFFFF0000u, 0xFF0000FFu}) {
        SCOPED_TRACE(testing::Message() << std::hex << color);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, color, 1, 0);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        PumpMessages();
        Picture screen = ReadScreen();
        ASSERT_EQ(screen.width, width);
        EXPECT_EQ(screen.Count(0, 0, width, height, color & 0xFFFFFF), width * height);
    }
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF00FF00, 1, 0);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    ReleaseDevice();
    Picture screen = ReadScreen();
    ASSERT_EQ(screen.width, width);
    EXPECT_EQ(screen.Rgb(width / 2, height / 2), 0x00FF00u);
    EXPECT_EQ(screen.Count(0, 0, width, height, 0x00FF00), width * height);
}

// The surface must be an A8R8G8B8 image surface of the display mode's size.
TEST_F(FrontBufferTest, SurfaceOfAnotherSizeOrFormatIsRefused) {
    CreateDisplaySizedDevice();
    if (IsSkipped() || HasFatalFailure()) return;
    D3DDISPLAYMODE mode = {};
    ASSERT_EQ(device->GetDisplayMode(&mode), D3D_OK);
    EXPECT_EQ(mode.Width, desktop.Width);
    EXPECT_EQ(mode.Height, desktop.Height);
    struct Case {
        UINT width, height;
        D3DFORMAT format;
    };
    const Case cases[] = {{mode.Width - 1, mode.Height, D3DFMT_A8R8G8B8},
                          {mode.Width, mode.Height + 1, D3DFMT_A8R8G8B8},
                          {mode.Width, mode.Height, D3DFMT_X8R8G8B8},
                          {mode.Width, mode.Height, D3DFMT_R5G6B5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " format " << c.format);
        IDirect3DSurface8* surface = nullptr;
        ASSERT_EQ(device->CreateImageSurface(c.width, c.height, c.format, &surface), D3D_OK);
        EXPECT_EQ(device->GetFrontBuffer(surface), D3DERR_INVALIDCALL);
        EXPECT_EQ(surface->Release(), 0u);
    }
    EXPECT_EQ(device->GetFrontBuffer(nullptr), D3DERR_INVALIDCALL);
}

}  // namespace

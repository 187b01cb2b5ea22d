// The back buffer as the presentation parameters ask for it: formats, depth formats, sample
// counts and sizes OpenGL can or cannot give, stretching onto a resized window, and a fullscreen
// size the display has no mode for.
#include <epoxy/gl.h>

#include "gl_device_fixture.h"

namespace {

using BackBufferTest = GlDeviceTest;

constexpr DWORD kColor = 0xFF336699;

// Every back-buffer format the program can ask for makes a device, windowed and fullscreen, and
// what is drawn in it reaches the display in its colours (R5G6B5 rounds them).
TEST_F(BackBufferTest, EachBackBufferFormatCreatesADevice) {
    struct Case {
        D3DFORMAT format;
        D3DFORMAT depth;
        bool windowed;
        int tolerance;
    };
    const Case cases[] = {
        {D3DFMT_X8R8G8B8, D3DFMT_D16, true, 0},    {D3DFMT_X8R8G8B8, D3DFMT_D24X8, true, 0},
        {D3DFMT_X8R8G8B8, D3DFMT_D24X8, false, 0}, {D3DFMT_R5G6B5, D3DFMT_D16, false, 8},
        {D3DFMT_R5G6B5, D3DFMT_D24X8, true, 8},    {D3DFMT_R8G8B8, D3DFMT_D16, false, 0},
        {D3DFMT_A8R8G8B8, D3DFMT_D24S8, false, 0}, {D3DFMT_X1R5G5B5, D3DFMT_D16, false, 8},
        {D3DFMT_X8R8G8B8, D3DFMT_D24S8, true, 0},
    };
    HWND window = MakeWindow(320, 240, 50, 60);
    ASSERT_NE(window, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " depth " << c.depth
                                        << (c.windowed ? " windowed" : " fullscreen"));
        D3DPRESENT_PARAMETERS parameters = c.windowed ? Windowed(window, 320, 240)
                                                      : Fullscreen(window, static_cast<int>(desktop.Width),
                                                                   static_cast<int>(desktop.Height));
        parameters.BackBufferFormat = c.format;
        parameters.AutoDepthStencilFormat = c.depth;
        HRESULT hr = CreateDevice(parameters);
        if (hr == D3DERR_NOTAVAILABLE && c.format == D3DFMT_X8R8G8B8 && c.windowed) {
            GTEST_SKIP() << "no OpenGL 3.3 core device can be made here";
        }
        ASSERT_EQ(hr, D3D_OK);
        DWORD flags = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | (c.depth == D3DFMT_D24S8 ? D3DCLEAR_STENCIL : 0);
        EXPECT_EQ(device->Clear(0, nullptr, flags, kColor, 1, 0), D3D_OK);
        Picture picture = PresentAndRead();
        ASSERT_EQ(picture.width, static_cast<int>(desktop.Width));
        const int x = c.windowed ? 50 + 160 : 160;
        const int y = c.windowed ? 60 + 120 : 120;
        EXPECT_TRUE(Near(picture.At(x, y), kColor, c.tolerance)) << std::hex << picture.At(x, y);
        ReleaseDevice();
        PumpMessages();
    }
}

// What OpenGL cannot give fails CreateDevice with a negative result and no device; the Direct3D
// object keeps its references and a good device can still be made on the same window.
TEST_F(BackBufferTest, WhatOpenGlCannotGiveFailsCreateDevice) {
    HWND window = MakeWindow(320, 240);
    ASSERT_NE(window, nullptr);
    struct Case {
        const char* name;
        D3DPRESENT_PARAMETERS parameters;
    };
    std::vector<Case> cases;
    const auto add = [&](const char* name, auto change) {
        D3DPRESENT_PARAMETERS parameters = Fullscreen(window, 640, 480);
        change(parameters);
        cases.push_back({name, parameters});
    };
    add("17 samples",
        [](D3DPRESENT_PARAMETERS& p) { p.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(17); });
    add("1 sample",
        [](D3DPRESENT_PARAMETERS& p) { p.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(1); });
    add("absurd size", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferWidth = p.BackBufferHeight = 100000; });
    add("too wide", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferWidth = 1 << 20; });
    add("zero width", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferWidth = 0; });
    add("zero height windowed", [](D3DPRESENT_PARAMETERS& p) {
        p.Windowed = TRUE;
        p.BackBufferHeight = 0;
    });
    add("alpha-only back buffer", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferFormat = D3DFMT_A8; });
    add("depth format D15S1", [](D3DPRESENT_PARAMETERS& p) { p.AutoDepthStencilFormat = D3DFMT_D15S1; });
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        IDirect3DDevice8* failed = reinterpret_cast<IDirect3DDevice8*>(0xdeadbeef);
        HRESULT hr = direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                            D3DCREATE_HARDWARE_VERTEXPROCESSING, &c.parameters, &failed);
        EXPECT_LT(hr, 0);
        EXPECT_TRUE(hr == D3DERR_NOTAVAILABLE || hr == D3DERR_INVALIDCALL) << std::hex << hr;
        EXPECT_EQ(failed, nullptr);
        EXPECT_EQ(direct3d->AddRef(), 2u);
        EXPECT_EQ(direct3d->Release(), 1u);
    }
    ASSERT_EQ(CreateDevice(Windowed(window, 320, 240)), D3D_OK);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, kColor, 1, 0), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

// A sample count makes a device exactly when CheckDeviceMultiSampleType says the adapter has it;
// a multisampled frame has blended pixels along a slanted edge.
TEST_F(BackBufferTest, SampleCountsAgreeWithCheckDeviceMultiSampleType) {
    HWND window = MakeWindow(static_cast<int>(desktop.Width), static_cast<int>(desktop.Height));
    ASSERT_NE(window, nullptr);
    int supported = 0;
    for (int samples = 2; samples <= 16; ++samples) {
        SCOPED_TRACE(testing::Message() << samples << " samples");
        const auto type = static_cast<D3DMULTISAMPLE_TYPE>(samples);
        const bool available = direct3d->CheckDeviceMultiSampleType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL,
                                                                    D3DFMT_X8R8G8B8, FALSE, type) == D3D_OK;
        D3DPRESENT_PARAMETERS parameters =
            Fullscreen(window, static_cast<int>(desktop.Width), static_cast<int>(desktop.Height));
        parameters.MultiSampleType = type;
        HRESULT hr = CreateDevice(parameters);
        EXPECT_EQ(SUCCEEDED(hr), available) << std::hex << hr;
        if (FAILED(hr)) continue;
        ++supported;
        UseScreenSpaceStates();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0);
        device->BeginScene();
        const ScreenVertex triangle[3] = {
            {10, 10, 0, 1, 0xFFFFFFFF}, {300, 10, 0, 1, 0xFFFFFFFF}, {10, 100, 0, 1, 0xFFFFFFFF}};
        device->SetVertexShader(kScreenFvf);
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof triangle[0]);
        device->EndScene();
        Picture picture = PresentAndRead();
        ASSERT_EQ(picture.width, width);
        int blended = 0;
        for (int y = 10; y < 100; ++y) {
            for (int x = 10; x < 300; ++x) {
                const DWORD g = picture.Rgb(x, y) & 0xFF;
                if (g > 0x10 && g < 0xF0) ++blended;
            }
        }
        EXPECT_GT(blended, 50) << "the slanted edge is not smoothed";
        ReleaseDevice();
    }
    if (supported == 0) GTEST_SKIP() << "this OpenGL offers no multisampling";
}

// The back buffer keeps its size when the window's client area changes, and Present stretches it
// over the whole client area.
TEST_F(BackBufferTest, ResizedWindowKeepsTheBackBufferAndStretchesIt) {
    const int left = 40;
    const int top = 40;
    HWND window = MakeWindow(200, 100, left, top);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(CreateDevice(Windowed(window, 200, 100)), D3D_OK);
    UseScreenSpaceStates();
    const auto frame = [&] {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0);
        device->BeginScene();
        FillRect(0, 0, 100, 100, 0xFFFF0000);
        FillRect(100, 0, 200, 100, 0xFF0000FF);
        device->EndScene();
        return PresentAndRead();
    };
    Picture before = frame();
    ASSERT_EQ(before.width, static_cast<int>(desktop.Width));
    EXPECT_EQ(before.Rgb(left + 50, top + 50), 0xFF0000u);
    EXPECT_EQ(before.Rgb(left + 150, top + 50), 0x0000FFu);
    EXPECT_EQ(before.Rgb(left + 250, top + 50), 0u) << "beyond the window";

    ASSERT_TRUE(SetWindowPos(window, nullptr, left, top, 400, 200, SWP_NOZORDER));
    PumpMessages();
    frame();  // the window's own framebuffer follows its size from the next swap on
    Picture after = frame();
    D3DVIEWPORT8 viewport = {};
    ASSERT_EQ(device->GetViewport(&viewport), D3D_OK);
    EXPECT_EQ(viewport.Width, 200u);
    EXPECT_EQ(viewport.Height, 100u);
    EXPECT_EQ(after.Rgb(left + 100, top + 150), 0xFF0000u);
    EXPECT_EQ(after.Rgb(left + 190, top + 190), 0xFF0000u);
    EXPECT_EQ(after.Rgb(left + 210, top + 10), 0x0000FFu);
    EXPECT_EQ(after.Rgb(left + 395, top + 195), 0x0000FFu);
    EXPECT_EQ(after.Rgb(left + 405, top + 100), 0u) << "beyond the window";

    // Back to the back buffer's size: drawn straight into the window again, same picture.
    ASSERT_TRUE(SetWindowPos(window, nullptr, left, top, 200, 100, SWP_NOZORDER));
    PumpMessages();
    frame();
    Picture restored = frame();
    EXPECT_EQ(restored.Rgb(left + 99, top + 50), 0xFF0000u);
    EXPECT_EQ(restored.Rgb(left + 100, top + 50), 0x0000FFu);
    EXPECT_EQ(restored.Rgb(left + 205, top + 50), 0u);
}

// Fullscreen at a size the display has no mode for: the window covers the screen, the display
// keeps its mode and the picture fills it as far as its aspect allows, centred.
TEST_F(BackBufferTest, FullscreenWithoutTheDisplayModeLetterboxesThePicture) {
    const int displayWidth = static_cast<int>(desktop.Width);
    const int displayHeight = static_cast<int>(desktop.Height);
    HWND window = MakeWindow(640, 400);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(CreateDevice(Fullscreen(window, 640, 400)), D3D_OK);
    D3DDISPLAYMODE mode = {};
    ASSERT_EQ(device->GetDisplayMode(&mode), D3D_OK);
    if (static_cast<int>(mode.Width) == 640) GTEST_SKIP() << "the display has a 640x400 mode";
    UseScreenSpaceStates();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFF0000, 1, 0);
    device->BeginScene();
    FillRect(0, 0, 1, 400, 0xFF00FF00);  // the leftmost column
    device->EndScene();
    Picture picture = PresentAndRead();
    ASSERT_EQ(picture.width, displayWidth);
    ASSERT_EQ(picture.height, displayHeight);
    // The picture's height at the display's width, or its width at the display's height.
    int pictureWidth = displayWidth;
    int pictureHeight = displayWidth * 400 / 640;
    if (pictureHeight > displayHeight) {
        pictureHeight = displayHeight;
        pictureWidth = displayHeight * 640 / 400;
    }
    const int x0 = (displayWidth - pictureWidth) / 2;
    const int y0 = (displayHeight - pictureHeight) / 2;
    EXPECT_EQ(picture.Rgb(displayWidth / 2, displayHeight / 2), 0xFF0000u);
    EXPECT_GT(picture.Rgb(x0, displayHeight / 2) & 0x00FF00, 0x004000u) << "left edge of the picture";
    if (y0 > 1) {
        EXPECT_EQ(picture.Rgb(displayWidth / 2, y0 - 2), 0u) << "bar above";
        EXPECT_EQ(picture.Rgb(displayWidth / 2, y0 + pictureHeight + 1), 0u) << "bar below";
    }
    if (x0 > 1) {
        EXPECT_EQ(picture.Rgb(x0 - 2, displayHeight / 2), 0u) << "bar at the left";
    }
    // The X server shows the same: the window covers the screen, also without a window manager.
    Picture screen = ReadScreen();
    ASSERT_EQ(screen.width, displayWidth);
    EXPECT_EQ(screen.Rgb(displayWidth / 2, displayHeight / 2), 0xFF0000u);
    EXPECT_EQ(screen.Rgb(x0 + pictureWidth - 2, y0 + pictureHeight - 2), 0xFF0000u)
        << "bottom-right of the picture";
    if (y0 > 1) {
        EXPECT_EQ(screen.Rgb(displayWidth / 2, y0 - 2), 0u) << "bar above, on the screen";
    }
    ReleaseDevice();
    D3DDISPLAYMODE after = {};
    ASSERT_EQ(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &after), D3D_OK);
    EXPECT_EQ(after.Width, desktop.Width);
    EXPECT_EQ(after.Height, desktop.Height);
}

// The window exists before the device knows its depth format, and no format but D24S8 has a
// stencil: the window has none, so that a depth clear is never a masked write of a packed
// depth-stencil buffer. A device drawing straight into it still has its depth test.
TEST_F(BackBufferTest, TheWindowHasDepthAndNoStencil) {
    CreateSmallWindowedDevice();
    GLint depthBits = 0;
    GLint stencilKind = -1;
    GLint stencilBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                          &depthBits);
    // A window buffer that is absent has the object type NONE and no size to ask for.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &stencilKind);
    if (stencilKind != GL_NONE) {
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL,
                                              GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencilBits);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_GE(depthBits, 24);
    EXPECT_TRUE(stencilKind == GL_NONE || stencilBits == 0) << stencilKind << " " << stencilBits;
}

}  // namespace

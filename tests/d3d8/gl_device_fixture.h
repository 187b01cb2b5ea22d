// A real window of the SDL host and an OpenGL device on it, with what the device tests need to
// draw a frame and read back what reached the display.
#ifndef LUMAVETH_TESTS_D3D8_GL_DEVICE_FIXTURE_H
#define LUMAVETH_TESTS_D3D8_GL_DEVICE_FIXTURE_H

#include <d3d8.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Pixels as GetFrontBuffer gives them: A8R8G8B8, rows top-down.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;
    DWORD At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
    DWORD Rgb(int x, int y) const { return At(x, y) & 0xFFFFFF; }
    // Pixels of the rectangle [left, right) x [top, bottom) whose colour is rgb.
    int Count(int left, int top, int right, int bottom, DWORD rgb) const;
};

// Channels of two colours differ by at most tolerance.
bool Near(DWORD a, DWORD b, int tolerance);

// Pre-transformed vertices: screen pixels, z 0..1, 1/w.
struct ScreenVertex {
    float x, y, z, rhw;
    DWORD color;
};
constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

struct TexturedScreenVertex {
    float x, y, z, rhw;
    DWORD color;
    float u, v;
};
constexpr DWORD kTexturedScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct ColorVertex {
    float x, y, z;
    DWORD color;
};
constexpr DWORD kColorFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;

class GlDeviceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A popup window (no frame: its window rectangle is its client area) of that client size.
    HWND MakeWindow(int width, int height, int x = 0, int y = 0);
    // Parameters as the program fills them.
    D3DPRESENT_PARAMETERS Windowed(HWND window, int width, int height) const;
    D3DPRESENT_PARAMETERS Fullscreen(HWND window, int width, int height) const;
    HRESULT CreateDevice(D3DPRESENT_PARAMETERS parameters);
    // Fullscreen at the display's own mode, where the presented frame reaches the display pixel for
    // pixel; skips the test when no OpenGL device can be made here.
    void CreateDisplaySizedDevice(int windowX = 0, int windowY = 0);
    // A windowed device on a 320 x 240 window (kept in `window`), the back buffer its size; skips
    // the test when no OpenGL device can be made here.
    void CreateSmallWindowedDevice();
    // Releases the device and expects it gone.
    void ReleaseDevice();

    void PumpMessages();
    // What the X server shows now, read from its root window (empty without an X display).
    static Picture ReadScreen();
    // Presents and reads the front buffer (the display mode's size).
    Picture PresentAndRead();
    Picture ReadFront();
    // Fills the pixel rectangle [left, right) x [top, bottom) with a pre-transformed quad.
    void FillRect(float left, float top, float right, float bottom, DWORD color, float z = 0.0f);
    void DrawColorTriangles(const ColorVertex* vertices, UINT triangles);
    void UseScreenSpaceStates();
    // A default-pool texture of 32-bit texels (A8R8G8B8 or X8R8G8B8), filled as the program fills
    // one: written into a system-memory texture of the same shape, then sent with UpdateTexture.
    // Null (with a test failure) where a step fails.
    IDirect3DTexture8* CreateFilledTexture(UINT width, UINT height, UINT levels, D3DFORMAT format,
                                           const std::function<DWORD(UINT level, UINT x, UINT y)>& texel);

    HINSTANCE instance = nullptr;
    IDirect3D8* direct3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    std::vector<HWND> windows;
    HWND window = nullptr;  // the window of CreateSmallWindowedDevice
    D3DDISPLAYMODE desktop = {};
    int width = 0;  // the back buffer's
    int height = 0;
};

// Tests on a device of the display's size, made before each test.
class DisplaySizedDeviceTest : public GlDeviceTest {
protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CreateDisplaySizedDevice();
    }
};

// Tests that draw in screen space on a display-sized device: culling, lighting and depth off, no
// texture.
class ScreenSpaceDeviceTest : public DisplaySizedDeviceTest {
protected:
    void SetUp() override {
        DisplaySizedDeviceTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        UseScreenSpaceStates();
    }
};

#endif

// The OpenGL device tests' fixture: a window of the SDL host per test, the device on it with
// windowed or fullscreen presentation parameters, and the frame read back from the display.
#include "gl_device_fixture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>

#include "test_device.h"

namespace {

// Every message goes straight to the default handling, so the test windows keep no state of their
// own.
LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// SetUp registers the window class under this name, MakeWindow creates from it and TearDown
// unregisters it, so all three must use the same string.
constexpr const char* kClassName = "D3D8Test";

}  // namespace

// Right and bottom are exclusive, so (0, 0, 10, 10) visits 100 pixels and an empty rectangle gives
// 0. Nothing clips the rectangle: it must lie inside the picture, which callers check through the
// picture's size first. Alpha is ignored, so rgb must have its top byte clear or nothing matches.
int Picture::Count(int left, int top, int right, int bottom, DWORD rgb) const {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (Rgb(x, y) == rgb) ++count;
        }
    }
    return count;
}

// Compares byte by byte, alpha included, and each byte must pass by itself. 0xFF102030 and
// 0xFF122030 differ by 2 in red: tolerance 2 accepts them, tolerance 1 does not.
bool Near(DWORD a, DWORD b, int tolerance) {
    for (int shift : {0, 8, 16, 24}) {
        // The bytes become int before the subtraction, because 0x10 - 0x12 in unsigned DWORDs
        // would wrap to a huge value instead of -2.
        int difference = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (difference > tolerance || difference < -tolerance) return false;
    }
    return true;
}

// A skip or a failed ASSERT here returns from this function only. A derived SetUp therefore has to
// check IsSkipped() and HasFatalFailure() before it goes on to use direct3d or desktop.
void GlDeviceTest::SetUp() {
    // SDL's offscreen driver needs no X display: the desktop cannot be read there.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool offscreen = driver != nullptr && std::strcmp(driver, "offscreen") == 0;
    // The skip comes before anything is made, so TearDown then finds only null pointers and an
    // empty window list.
    if (std::getenv("DISPLAY") == nullptr && !offscreen) GTEST_SKIP() << "no X display to draw on";
    instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_CLASSDC;
    windowClass.lpfnWndProc = TestWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClassName;
    ASSERT_NE(RegisterClassExA(&windowClass), 0);
    direct3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(direct3d, nullptr);
    // Windowed takes its back buffer format from desktop and CreateDisplaySizedDevice its size, so
    // this must succeed before either is called.
    ASSERT_EQ(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop), D3D_OK);
}

// GoogleTest runs this after a skipped or failed SetUp too, hence the null checks. The order
// matters: the device holds a reference to the Direct3D object, so the count below reaches 0 only
// once the device is gone. The windows go after the device that draws on them, and the class last,
// since Win32 does not unregister a class that still has windows.
void GlDeviceTest::TearDown() {
    if (device != nullptr) ReleaseDevice();
    if (direct3d != nullptr) {
        EXPECT_EQ(direct3d->Release(), 0u) << "the Direct3D object has references left";
    }
    for (HWND window : windows) DestroyWindow(window);
    if (instance != nullptr) UnregisterClassA(kClassName, instance);
}

// The window is recorded in windows, and TearDown destroys it; a test must not destroy it itself.
// On failure the test is marked failed but goes on, so callers check for null.
HWND GlDeviceTest::MakeWindow(int clientWidth, int clientHeight, int x, int y) {
    HWND window = CreateWindowExA(0, kClassName, "Lumaveth device test", WS_POPUP, x, y, clientWidth,
                                  clientHeight, nullptr, nullptr, instance, nullptr);
    EXPECT_NE(window, nullptr);
    if (window != nullptr) {
        windows.push_back(window);
        ShowWindow(window, SW_SHOW);
        // Handles the messages that creating and showing the window left in the queue, before a
        // device is made on it.
        PumpMessages();
    }
    return window;
}

D3DPRESENT_PARAMETERS GlDeviceTest::Windowed(HWND window, int backWidth, int backHeight) const {
    return test_support::PresentParameters(window, {.width = static_cast<UINT>(backWidth),
                                                    .height = static_cast<UINT>(backHeight),
                                                    .format = desktop.Format,
                                                    .depthFormat = D3DFMT_D16});
}

// Starts from the windowed parameters and replaces what differs, so the window and the back buffer
// size carry over. The presentation interval is set only here because Direct3D 8 wants the default
// one for a windowed device; immediate means Present does not wait for the vertical retrace.
D3DPRESENT_PARAMETERS GlDeviceTest::Fullscreen(HWND window, int backWidth, int backHeight) const {
    D3DPRESENT_PARAMETERS parameters = Windowed(window, backWidth, backHeight);
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.Windowed = FALSE;
    parameters.AutoDepthStencilFormat = D3DFMT_D24X8;
    parameters.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return parameters;
}

// The parameters are a copy that Direct3D may write to, and the sizes are read from it after the
// call. The device window serves as the focus window too. On failure width and height keep their
// earlier values.
HRESULT GlDeviceTest::CreateDevice(D3DPRESENT_PARAMETERS parameters) {
    // A second device would overwrite the pointer to the first, which could then no longer be
    // released.
    EXPECT_EQ(device, nullptr);
    HRESULT hr = direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, parameters.hDeviceWindow,
                                        D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &device);
    if (SUCCEEDED(hr)) {
        width = static_cast<int>(parameters.BackBufferWidth);
        height = static_cast<int>(parameters.BackBufferHeight);
    }
    return hr;
}

// The window and the back buffer both take the size read in SetUp. A skip or fatal failure in here
// ends only this helper, so a test that calls it directly must check IsSkipped() and
// HasFatalFailure() before touching device.
void GlDeviceTest::CreateDisplaySizedDevice(int windowX, int windowY) {
    const int displayWidth = static_cast<int>(desktop.Width);
    const int displayHeight = static_cast<int>(desktop.Height);
    HWND window = MakeWindow(displayWidth, displayHeight, windowX, windowY);
    ASSERT_NE(window, nullptr);
    HRESULT hr = CreateDevice(Fullscreen(window, displayWidth, displayHeight));
    // Only this result skips the test; any other error falls through to the assertion and fails
    // it.
    if (hr == D3DERR_NOTAVAILABLE) GTEST_SKIP() << "no OpenGL 3.3 core device can be made here";
    ASSERT_EQ(hr, D3D_OK);
}

void GlDeviceTest::CreateSmallWindowedDevice() {
    // Sets the member, not a local as CreateDisplaySizedDevice does, so tests can reach the window
    // later.
    window = MakeWindow(320, 240);
    ASSERT_NE(window, nullptr);
    HRESULT hr = CreateDevice(Windowed(window, 320, 240));
    if (hr == D3DERR_NOTAVAILABLE) GTEST_SKIP() << "no OpenGL 3.3 core device can be made here";
    ASSERT_EQ(hr, D3D_OK);
}

void GlDeviceTest::ReleaseDevice() {
    EXPECT_EQ(device->Release(), 0u) << "the device has references left";
    // With the pointer cleared, TearDown does not release a second time after a test has released
    // the device early, and CreateDevice may be called again.
    device = nullptr;
}

// Empties the queue and returns at once: PeekMessageA does not wait when no message is left.
void GlDeviceTest::PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// GetFrontBuffer accepts only an A8R8G8B8 surface of the display mode's size, so the mode is asked
// for first. If the surface cannot be made or locked the picture stays 0 x 0, and callers should
// check its width before reading pixels.
Picture GlDeviceTest::ReadFront() {
    Picture picture;
    D3DDISPLAYMODE mode = {};
    EXPECT_EQ(device->GetDisplayMode(&mode), D3D_OK);
    IDirect3DSurface8* surface = nullptr;
    EXPECT_EQ(device->CreateImageSurface(mode.Width, mode.Height, D3DFMT_A8R8G8B8, &surface), D3D_OK);
    if (surface == nullptr) return picture;
    EXPECT_EQ(device->GetFrontBuffer(surface), D3D_OK);
    D3DLOCKED_RECT locked = {};
    EXPECT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    if (locked.pBits != nullptr) {
        picture.width = static_cast<int>(mode.Width);
        picture.height = static_cast<int>(mode.Height);
        picture.pixels.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
        // Copied row by row because the surface's pitch may be larger than width * 4, while
        // Picture stores its rows without gaps.
        for (int y = 0; y < picture.height; ++y) {
            std::memcpy(&picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width)],
                        static_cast<const BYTE*>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch,
                        static_cast<size_t>(picture.width) * 4);
        }
        surface->UnlockRect();
    }
    EXPECT_EQ(surface->Release(), 0u);
    return picture;
}

Picture GlDeviceTest::PresentAndRead() {
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    return ReadFront();
}

IDirect3DTexture8* GlDeviceTest::CreateFilledTexture(UINT textureWidth, UINT textureHeight, UINT levels,
                                                     D3DFORMAT format,
                                                     const std::function<DWORD(UINT, UINT, UINT)>& texel) {
    IDirect3DTexture8* staging = nullptr;
    IDirect3DTexture8* texture = nullptr;
    EXPECT_EQ(
        device->CreateTexture(textureWidth, textureHeight, levels, 0, format, D3DPOOL_SYSTEMMEM, &staging),
        D3D_OK);
    EXPECT_EQ(
        device->CreateTexture(textureWidth, textureHeight, levels, 0, format, D3DPOOL_DEFAULT, &texture),
        D3D_OK);
    // One of the two may exist without the other; whichever does is released so that it does not
    // keep a reference to the device.
    if (staging == nullptr || texture == nullptr) {
        if (staging != nullptr) staging->Release();
        if (texture != nullptr) texture->Release();
        return nullptr;
    }
    bool filled = true;
    // The count comes from the texture, not from levels, because 0 there asks for the whole mipmap
    // chain.
    for (UINT level = 0; level < staging->GetLevelCount(); ++level) {
        D3DSURFACE_DESC desc = {};
        D3DLOCKED_RECT locked = {};
        if (staging->GetLevelDesc(level, &desc) != D3D_OK ||
            staging->LockRect(level, &locked, nullptr, 0) != D3D_OK) {
            filled = false;
            break;
        }
        for (UINT y = 0; y < desc.Height; ++y) {
            // Pitch counts bytes, so the row is found through a BYTE pointer and only then treated
            // as 32-bit texels. A 16-bit format would be overrun here.
            DWORD* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
            for (UINT x = 0; x < desc.Width; ++x) row[x] = texel(level, x, y);
        }
        staging->UnlockRect(level);
    }
    EXPECT_TRUE(filled) << "the system-memory texture locks";
    EXPECT_EQ(device->UpdateTexture(staging, texture), D3D_OK);
    EXPECT_EQ(staging->Release(), 0u);
    return texture;
}

// With culling off the winding of a quad does not matter, and with depth off later draws cover
// earlier ones whatever their z. The states belong to the device, so a newly made device needs
// this call again.
void GlDeviceTest::UseScreenSpaceStates() {
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetTexture(0, nullptr);
}

// The corners run top-left, top-right, bottom-left, bottom-right, which a strip turns into two
// triangles covering the rectangle. Call it between BeginScene and EndScene. Drawing from memory
// also unsets stream source 0, so a bound vertex buffer must be set again afterwards.
void GlDeviceTest::FillRect(float left, float top, float right, float bottom, DWORD color, float z) {
    const ScreenVertex quad[4] = {{left, top, z, 1, color},
                                  {right, top, z, 1, color},
                                  {left, bottom, z, 1, color},
                                  {right, bottom, z, 1, color}};
    EXPECT_EQ(device->SetVertexShader(kScreenFvf), D3D_OK);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof quad[0]), D3D_OK);
}

// These positions are not pre-transformed, so the device's matrices apply to them. The array must
// hold 3 * triangles vertices.
void GlDeviceTest::DrawColorTriangles(const ColorVertex* vertices, UINT triangles) {
    EXPECT_EQ(device->SetVertexShader(kColorFvf), D3D_OK);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, triangles, vertices, sizeof vertices[0]), D3D_OK);
}

// Opens its own connection to the X server and uses no device, so it also works after
// ReleaseDevice.
Picture GlDeviceTest::ReadScreen() {
    Picture picture;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return picture;
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image != nullptr) {
        picture.width = attributes.width;
        picture.height = attributes.height;
        picture.pixels.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                // Only the low 24 bits are kept and alpha is set to opaque, so the result compares
                // like a picture from ReadFront.
                picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) + x] =
                    0xFF000000u | static_cast<DWORD>(XGetPixel(image, x, y) & 0xFFFFFF);
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return picture;
}

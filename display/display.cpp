// The display: the Direct3D object, the window class "DX" and its window, the device with its
// presentation parameters and first render states, and the scene; their teardown; the projection.
#include "display/display.h"

#include <cstdint>
#include <limits>
#include <new>

#include <d3dx8.h>

#include "app/messages.h"
#include "app/settings.h"
#include "app/win_main.h"
#include "app/window_proc.h"
#include "display/scene.h"

// Brings the display up in dependency order and takes it down again through these globals, which
// the rest of the program reads. CreateDisplay makes the Direct3D object, the window class, the
// window, the device and last the scene, each step needing the ones before it. A step that fails
// after the Direct3D object exists goes through Fail, which tears down what stands and then
// reports. SetProjection uses the device and so may run only while one exists.
IDirect3D8* direct3d = nullptr;
IDirect3DDevice8* device = nullptr;
HWND mainWindow = nullptr;
Scene* scene = nullptr;
int sceneFailed = 0;

namespace {

const char windowClassName[] = "DX";
const int iconResource = 101;
const LONG fullscreenStyle = LONG(WS_POPUP | WS_VISIBLE | WS_SYSMENU);

// The aspect of the last drawing area that had one; a minimised window reports 0 x 0.
float lastAspect = 1.0f;

// Teardown comes first, so the message appears once the window and device are gone. The constant
// false lets a caller clean up, report and leave in one return statement.
bool Fail(MessageKey key) {
    DestroyDisplay();
    ShowMessage(key);
    return false;
}

bool RegisterWindowClass() {
    WNDCLASSEXA windowClass = {};
    // The structure's size in this build (48 bytes on 32-bit Windows, 80 on 64-bit), which the
    // platform checks.
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_CLASSDC;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = appInstance;
    windowClass.hIcon = nullptr;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // With no background brush the system does not erase the client area, which is left to the
    // drawing code.
    windowClass.hbrBackground = nullptr;
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = windowClassName;
    windowClass.hIconSm = LoadIconA(appInstance, MAKEINTRESOURCEA(iconResource));
    return RegisterClassExA(&windowClass) != 0;
}

// Width and height from the settings may lie at the 32-bit limits, so the frame's sizes and
// offsets are computed in 64 bits and held within the range of an int.
int Saturated(std::int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// For example, a frame from -8 to 808 gives 816; from -8 to 2147483647 the true 2147483655 is held
// at 2147483647 instead of wrapping negative.
int Span(LONG from, LONG to) { return Saturated(std::int64_t{to} - from); }

// Used for fullscreen only, where the back buffer may differ from the desktop; any depth other
// than 16, 24 or 32 falls back to the desktop's format.
D3DFORMAT FullscreenFormat(int colorbit, D3DFORMAT desktopFormat) {
    switch (colorbit) {
        case 16:
            return D3DFMT_R5G6B5;
        case 24:
            return D3DFMT_R8G8B8;
        case 32:
            return D3DFMT_X8R8G8B8;
        default:
            return desktopFormat;
    }
}

}  // namespace

bool CreateDisplay(const char* title, int width, int height, int colorbit, BYTE fullscreen) {
    Settings.fullscreen = fullscreen;

    direct3d = Direct3DCreate8(D3D_SDK_VERSION);
    // Fail is not used here: no class is registered yet, so its teardown would report a failed
    // unregistering too.
    if (direct3d == nullptr) {
        ShowMessage(MessageKey::Direct3DFailed);
        return false;
    }

    if (!RegisterWindowClass()) return Fail(MessageKey::RegisterClassFailed);

    // Starts as the wanted client area and grows by the borders and caption, so left and top
    // usually turn negative. The size and the later placement both come from it.
    RECT frame = {0, 0, width, height};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    mainWindow = CreateWindowExA(0, windowClassName, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                 Span(frame.left, frame.right), Span(frame.top, frame.bottom), nullptr,
                                 nullptr, appInstance, nullptr);
    if (mainWindow == nullptr) return Fail(MessageKey::CreateWindowFailed);

    if (fullscreen) SetWindowLongA(mainWindow, GWL_STYLE, fullscreenStyle);

    D3DPRESENT_PARAMETERS parameters = {};
    parameters.BackBufferCount = 1;
    parameters.MultiSampleType = D3DMULTISAMPLE_TYPE(Settings.multisample);
    // Direct3D 8 accepts multisampling only with the discard swap effect.
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = mainWindow;
    parameters.Windowed = fullscreen ? FALSE : TRUE;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = colorbit == 16 || colorbit == 24 ? D3DFMT_D16 : D3DFMT_D24X8;
    parameters.Flags = 0;
    parameters.FullScreen_RefreshRateInHz = 0;
    // Direct3D 8 requires the default interval, 0, in a window, so the synchronization setting
    // takes effect in fullscreen only.
    parameters.FullScreen_PresentationInterval = !fullscreen                ? 0
                                                 : Settings.synchronization ? D3DPRESENT_INTERVAL_ONE
                                                                            : D3DPRESENT_INTERVAL_IMMEDIATE;

    D3DDISPLAYMODE desktop = {};
    if (FAILED(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop))) {
        return Fail(MessageKey::DisplayModeFailed);
    }

    if (fullscreen) {
        parameters.BackBufferWidth = UINT(width);
        parameters.BackBufferHeight = UINT(height);
        parameters.BackBufferFormat = FullscreenFormat(colorbit, desktop.Format);
    } else {
        // The client area is read back because the system may have given the window another size
        // than the one asked for.
        RECT client = {};
        GetClientRect(mainWindow, &client);
        parameters.BackBufferWidth = UINT(Span(client.left, client.right));
        parameters.BackBufferHeight = UINT(Span(client.top, client.bottom));
        parameters.BackBufferFormat = desktop.Format;
    }

    if (FAILED(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, mainWindow,
                                      D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &device))) {
        // A failed call may still have handed out a reference; drop it before the second try.
        if (device != nullptr) {
            device->Release();
            device = nullptr;
        }
        // The second try keeps the same parameters and moves vertex processing to the CPU, for
        // adapters without hardware support for it.
        if (FAILED(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, mainWindow,
                                          D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, &device))) {
            return Fail(MessageKey::CreateDeviceFailed);
        }
    }

    if (!fullscreen) {
        // Adding 20 and 30 offsets the frame's negative corner: a left edge of -8 puts the window
        // at x = 12.
        SetWindowPos(mainWindow, HWND_NOTOPMOST, Saturated(std::int64_t{frame.left} + 20),
                     Saturated(std::int64_t{frame.top} + 30), Span(frame.left, frame.right),
                     Span(frame.top, frame.bottom), SWP_SHOWWINDOW);
    }

    // A new Direct3D 8 device culls counter-clockwise faces and has lighting on; with both off,
    // triangles show from either side and keep their own vertex colours.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);

    ShowWindow(mainWindow, SW_SHOW);
    SetForegroundWindow(mainWindow);
    SetFocus(mainWindow);

    scene = new (std::nothrow) Scene;
    // Construction reports trouble through sceneFailed, so a non-null pointer alone is not
    // success. The scene is deleted before Fail because Fail releases the device.
    if (scene == nullptr || sceneFailed) {
        delete scene;
        scene = nullptr;
        return Fail(MessageKey::SceneFailed);
    }
    return true;
}

// The null checks let this run after a partial creation. The order matters: the device goes before
// the object that made it and the window it presents to, and the window before its class, which
// cannot be unregistered while a window still uses it.
void DestroyDisplay() {
    if (device != nullptr) {
        device->Release();
        device = nullptr;
    }
    if (direct3d != nullptr) {
        direct3d->Release();
        direct3d = nullptr;
    }
    if (mainWindow != nullptr) {
        if (!DestroyWindow(mainWindow)) ShowMessage(MessageKey::DestroyWindowFailed);
        mainWindow = nullptr;
    }
    if (!UnregisterClassA(windowClassName, appInstance)) {
        ShowMessage(MessageKey::UnregisterClassFailed);
        appInstance = nullptr;
    }
}

void SetProjection(int width, int height) {
    // A minimised window reports a zero size: keep the last aspect rather than divide by zero.
    if (width > 0 && height > 0) lastAspect = float(width) / float(height);
    D3DXMATRIX projection;
    // The vertical field of view is 45 degrees (pi/4 radians), and depth runs from 0.1 to 100. An
    // 800 x 600 area gives an aspect of about 1.333.
    D3DXMatrixPerspectiveFovLH(&projection, 0.785398185f, lastAspect, 0.1f, 100.0f);
    device->SetTransform(D3DTS_PROJECTION, &projection);
}

// Screenshots: the front buffer copied into a system-memory surface and converted to bottom-up BGR
// rows, then handed to the BMP writer (bmp_file.cpp). This is the only part that talks to the
// device.
#include "display/screenshot.h"

#include <d3d8.h>

#include <cstdint>
#include <new>

#include "display/bmp_file.h"
#include "display/display.h"
#include "display/scene.h"

void Scene::SaveScreenshot() {
    D3DDISPLAYMODE mode = {};
    device->GetDisplayMode(&mode);
    IDirect3DSurface8* surface = nullptr;
    if (device->CreateImageSurface(mode.Width, mode.Height, D3DFMT_A8R8G8B8, &surface) != 0) {
        // Some drivers hand out the surface along with a nonzero code; it is ours to release.
        if (surface != nullptr) surface->Release();
        return;
    }
    if (surface == nullptr) return;
    if (device->GetFrontBuffer(surface) != 0) {
        surface->Release();
        return;
    }
    D3DSURFACE_DESC desc = {};
    surface->GetDesc(&desc);
    D3DLOCKED_RECT locked = {};
    if (surface->LockRect(&locked, nullptr, D3DLOCK_READONLY) != 0) {
        surface->Release();
        return;
    }
    const int width = static_cast<int>(desc.Width);
    const int height = static_cast<int>(desc.Height);
    std::uint8_t* image = new (std::nothrow) std::uint8_t[BmpImageSize(width, height)];
    if (image == nullptr) {
        surface->UnlockRect();
        surface->Release();
        return;
    }
    ConvertToBmpRows(static_cast<const std::uint8_t*>(locked.pBits), locked.Pitch, width, height, image);
    surface->UnlockRect();
    surface->Release();
    char name[16];
    FindScreenshotName(name);
    WriteBmpFile(name, width, height, image);
    delete[] image;
}

// Screenshots: the front buffer copied into a system-memory surface, whose locked rows the BMP
// writer (bmp_file.cpp) converts as it writes them. This is the only part that talks to the
// device.

#include <d3d8.h>

#include <cstdint>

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
    char name[16];
    WriteScreenshot(static_cast<const std::uint8_t*>(locked.pBits), locked.Pitch,
                    static_cast<int>(desc.Width), static_cast<int>(desc.Height), name);
    surface->UnlockRect();
    surface->Release();
}

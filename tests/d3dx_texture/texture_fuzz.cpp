// libFuzzer target: any bytes through the texture loader onto the recording device. Each input
// must end in a texture or a negative result, with nothing left alive and no misuse of the device.
#include <d3dx8.h>

#include "platform/d3dx/jpeg_scan_data.h"
#include "platform/d3dx/jpeg_structure.h"
#include "platform/d3dx/texture_loader.h"
#include "platform/d3d8/fake/recording_device.h"
#include "test_device.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "texture fuzz: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fake::Reset();
    // Small textures keep each run fast; the loader refuses larger pictures after the header.
    fake::Caps().MaxTextureWidth = 1024;
    fake::Caps().MaxTextureHeight = 1024;
    // Odd lengths play a device that needs powers of two, so that the scaling runs as well.
    if (size % 2 == 1) fake::Caps().TextureCaps |= D3DPTEXTURECAPS_POW2;

    IDirect3D8* direct3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    Check(SUCCEEDED(test_support::OpenDevice(reinterpret_cast<HWND>(0x1000), {.width = 64, .height = 64},
                                             &direct3d, &device)),
          "no device");

    d3dx::TextureRequest request;  // as the scene asks for data/Earth.JPG
    request.width = 0;
    request.height = 0;
    request.format = D3DFMT_R8G8B8;
    request.filter = D3DX_FILTER_BOX;
    request.mipFilter = D3DX_FILTER_BOX;
    request.colorKey = 0xFF000000;
    D3DXIMAGE_INFO info{};
    IDirect3DTexture8* texture = nullptr;
    const HRESULT hr = d3dx::LoadTextureFromMemory(device, data, size, request, &info, &texture);
    if (SUCCEEDED(hr)) {
        Check(texture != nullptr, "success without a texture");
        Check(info.Width >= 1 && info.Height >= 1 && info.Width <= 1024 && info.Height <= 1024,
              "odd image size");
        texture->Release();
    } else {
        Check(texture == nullptr, "a texture handed out with a failure");
    }
    // The web back end's check of the scans' data, on files of the size the loader takes here.
    d3dx::JpegStructure structure;
    if (d3dx::WalkJpeg(data, size, 1000, &structure) && structure.width <= 1024 && structure.height <= 1024) {
        d3dx::JpegScanDataIsWhole(data, size);
    }
    device->Release();
    direct3d->Release();
    Check(fake::LiveObjects() == 0, "objects left alive");
    Check(fake::Errors().empty(), "misuse of the device");
    fake::Reset();
    return 0;
}

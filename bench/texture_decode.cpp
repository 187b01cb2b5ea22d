// The work the program cannot avoid before its first frame: decoding data/Earth.JPG and building its
// mip chain, through the program's own texture loader, on the recording device (no drawing).
// Usage: texture_decode EARTH_JPG RUNS; prints the median and the fastest time in milliseconds.
#include <d3dx8.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/d3d8/fake/recording_device.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s EARTH_JPG RUNS\n", argv[0]);
        return 2;
    }
    int runs = std::max(1, std::atoi(argv[2]));
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        fake::Reset();
        IDirect3D8* direct3d = Direct3DCreate8(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS parameters = {};
        parameters.BackBufferWidth = 800;
        parameters.BackBufferHeight = 600;
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
        parameters.BackBufferCount = 1;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.Windowed = TRUE;
        // The recording device draws nothing, so any window handle will do.
        static int windowStandIn;
        HWND window = reinterpret_cast<HWND>(&windowStandIn);
        parameters.hDeviceWindow = window;
        IDirect3DDevice8* device = nullptr;
        if (!direct3d ||
            FAILED(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                          D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &device)))
            return 1;
        IDirect3DTexture8* texture = nullptr;
        auto start = std::chrono::steady_clock::now();
        HRESULT hr = D3DXCreateTextureFromFileExA(device, argv[1], 0, 0, D3DX_DEFAULT, 0, D3DFMT_R8G8B8,
                                                  D3DPOOL_DEFAULT, D3DX_FILTER_BOX, D3DX_FILTER_BOX,
                                                  0xFF000000, nullptr, nullptr, &texture);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (FAILED(hr)) {
            std::fprintf(stderr, "the texture did not load: 0x%08x\n", static_cast<unsigned>(hr));
            return 1;
        }
        texture->Release();
        device->Release();
        direct3d->Release();
    }
    std::sort(times.begin(), times.end());
    std::printf("median_ms %.2f fastest_ms %.2f runs %d\n", times[times.size() / 2], times.front(), runs);
    return 0;
}

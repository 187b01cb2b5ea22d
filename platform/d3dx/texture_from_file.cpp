// D3DXCreateTextureFromFileExA: reads the whole file, then hands it to the texture loader.
#include <d3dx8.h>

#include "platform/d3dx/texture_file.h"
#include "platform/d3dx/texture_loader.h"

#include <cstdio>
#include <memory>
#include <new>

namespace {

// Larger files are refused before anything is read: no picture the loader accepts needs more.
constexpr long maxFileBytes = 256L << 20;

// Reads the file into `bytes`. D3DERR_NOTFOUND when it cannot be opened or read or is no regular
// file, D3DXERR_INVALIDDATA when it is empty or too large.
HRESULT ReadWholeFile(const char* path, std::unique_ptr<BYTE[]>* bytes, std::size_t* size) {
    std::FILE* file = d3dx::OpenRegularFile(path);
    if (!file) return D3DERR_NOTFOUND;
    HRESULT hr = D3D_OK;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        hr = D3DERR_NOTFOUND;
    } else if (length == 0 || length > maxFileBytes) {
        hr = D3DXERR_INVALIDDATA;
    } else {
        bytes->reset(new (std::nothrow) BYTE[static_cast<std::size_t>(length)]);
        if (!*bytes) {
            hr = E_OUTOFMEMORY;
        } else if (std::fread(bytes->get(), 1, static_cast<std::size_t>(length), file) !=
                   static_cast<std::size_t>(length)) {
            hr = D3DERR_NOTFOUND;
        } else {
            *size = static_cast<std::size_t>(length);
        }
    }
    std::fclose(file);
    if (FAILED(hr)) bytes->reset();
    return hr;
}

}  // namespace

HRESULT WINAPI D3DXCreateTextureFromFileExA(IDirect3DDevice8* device, LPCSTR srcFile, UINT width, UINT height,
                                            UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* srcInfo, PALETTEENTRY* palette,
                                            IDirect3DTexture8** texture) {
    (void)palette;  // JPEG files have no palette, and no palettised format is ever made
    if (texture) *texture = nullptr;
    if (!device || !srcFile || !texture) return D3DERR_INVALIDCALL;
    std::unique_ptr<BYTE[]> bytes;
    std::size_t size = 0;
    HRESULT hr = ReadWholeFile(srcFile, &bytes, &size);
    if (FAILED(hr)) return hr;
    d3dx::TextureRequest request;
    request.width = width;
    request.height = height;
    request.mipLevels = mipLevels;
    request.usage = usage;
    request.format = format;
    request.pool = pool;
    request.filter = filter;
    request.mipFilter = mipFilter;
    request.colorKey = colorKey;
    return d3dx::LoadTextureFromMemory(device, bytes.get(), size, request, srcInfo, texture);
}

// The texture loader: decodes the file's bytes, checks the request against the device, scales, builds
// the mip chain and fills a default-pool texture through a system-memory copy and UpdateTexture.
#include "platform/d3dx/texture_loader.h"

#include "platform/d3dx/jpeg_decoder.h"
#include "platform/d3dx/mip_chain.h"
#include "platform/d3dx/texture_format.h"
#include "platform/d3dx/texture_image.h"
#include "platform/d3dx/termination_watch.h"
#include "platform/d3dx/texture_resize.h"

#include <utility>

namespace d3dx {

namespace {

constexpr DWORD filterMask = 0xFFFF;

bool IsDefaultSize(UINT size) { return size == 0 || size == D3DX_DEFAULT; }

bool ReadFilter(DWORD filter, DWORD* kind) {
    *kind = filter == D3DX_DEFAULT ? static_cast<DWORD>(D3DX_FILTER_BOX) : (filter & filterMask);
    return *kind >= D3DX_FILTER_NONE && *kind <= D3DX_FILTER_BOX;
}

ResizeFilter ToResizeFilter(DWORD kind) {
    if (kind == D3DX_FILTER_NONE) return ResizeFilter::None;
    if (kind == D3DX_FILTER_POINT) return ResizeFilter::Point;
    return ResizeFilter::Smooth;
}

MipFilter ToMipFilter(DWORD kind) {
    return kind == D3DX_FILTER_NONE || kind == D3DX_FILTER_POINT ? MipFilter::Point : MipFilter::Box;
}

UINT NextPowerOfTwo(UINT n) {
    UINT p = 1;
    while (p < n && p < 0x80000000u) p <<= 1;
    return p;
}

UINT LargestPowerOfTwoAtMost(UINT n) {
    UINT p = 1;
    while (p <= n / 2) p <<= 1;
    return p;
}

// A device limit of 0 is read as "no limit of its own".
UINT DeviceLimit(DWORD deviceMax, UINT loaderMax) {
    return deviceMax != 0 && deviceMax < loaderMax ? deviceMax : loaderMax;
}

// The size of the texture for a picture: powers of two and squares where the device needs them,
// within the device's limits.
void FitToDevice(const D3DCAPS8& caps, UINT levelsAsked, UINT maxWidth, UINT maxHeight, UINT* width,
                 UINT* height) {
    const bool pow2 = (caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0 &&
                      ((caps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) == 0 || levelsAsked != 1);
    if (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) {
        const UINT side = *width > *height ? *width : *height;
        *width = *height = side;
    }
    if (pow2) {
        *width = NextPowerOfTwo(*width);
        *height = NextPowerOfTwo(*height);
        if (*width > maxWidth) *width = LargestPowerOfTwoAtMost(maxWidth);
        if (*height > maxHeight) *height = LargestPowerOfTwoAtMost(maxHeight);
    }
    if (*width > maxWidth) *width = maxWidth;
    if (*height > maxHeight) *height = maxHeight;
}

// Texels equal to the key become transparent black.
void ApplyColorKey(TexelImage* image, D3DCOLOR key) {
    const std::size_t count = static_cast<std::size_t>(image->width) * image->height;
    DWORD* texels = image->texels.get();
    for (std::size_t i = 0; i < count; ++i) {
        if (texels[i] == key) texels[i] = 0;
    }
}

HRESULT UploadLevel(IDirect3DTexture8* texture, UINT level, const TexelImage& image, D3DFORMAT format) {
    D3DLOCKED_RECT locked{};
    HRESULT hr = texture->LockRect(level, &locked, nullptr, 0);
    if (FAILED(hr)) return hr;
    const UINT rowBytes = image.width * BytesPerTexel(format);
    if (!locked.pBits || locked.Pitch < 0 || static_cast<UINT>(locked.Pitch) < rowBytes) {
        texture->UnlockRect(level);
        return D3DERR_INVALIDCALL;
    }
    BYTE* rows = static_cast<BYTE*>(locked.pBits);
    for (UINT y = 0; y < image.height; ++y) {
        WriteTexelRow(image.Row(y), image.width, format, rows + static_cast<std::size_t>(y) * locked.Pitch);
    }
    return texture->UnlockRect(level);
}

// Fills every level of the texture, each made from the one above it. A termination signal stops it
// before the next level (E_ABORT).
HRESULT UploadChain(IDirect3DTexture8* texture, UINT levels, TexelImage* top, D3DFORMAT format,
                    MipFilter filter, const TerminationWatch& watch) {
    TexelImage current = std::move(*top);
    TexelImage next;
    for (UINT level = 0; level < levels; ++level) {
        if (watch.Arrived()) return E_ABORT;
        if (level > 0) {
            if (!MakeNextMipLevel(current, filter, &next)) return E_OUTOFMEMORY;
            std::swap(current, next);
        }
        const HRESULT hr = UploadLevel(texture, level, current, format);
        if (FAILED(hr)) return hr;
    }
    return D3D_OK;
}

// A default-pool texture cannot be locked: its levels are written into a system-memory texture
// of its shape and sent over with UpdateTexture, which is how Direct3D 8 fills video memory. The
// texture handed out is created only once that copy is written and the picture's own buffers are
// gone, so that the picture, the copy and the device's storage are never all held at once.
HRESULT LoadThroughSystemMemory(IDirect3DDevice8* device, UINT width, UINT height, UINT levels, DWORD usage,
                                D3DFORMAT format, TexelImage* top, MipFilter filter,
                                const TerminationWatch& watch, IDirect3DTexture8** result) {
    IDirect3DTexture8* staging = nullptr;
    HRESULT hr = device->CreateTexture(width, height, levels, 0, format, D3DPOOL_SYSTEMMEM, &staging);
    if (SUCCEEDED(hr) && (!staging || staging->GetLevelCount() != levels)) hr = D3DERR_INVALIDCALL;
    if (SUCCEEDED(hr)) hr = UploadChain(staging, levels, top, format, filter, watch);
    if (SUCCEEDED(hr) && watch.Arrived()) hr = E_ABORT;
    IDirect3DTexture8* created = nullptr;
    if (SUCCEEDED(hr))
        hr = device->CreateTexture(width, height, levels, usage, format, D3DPOOL_DEFAULT, &created);
    if (SUCCEEDED(hr) && !created) hr = D3DERR_INVALIDCALL;
    // The levels are asked for by number, which a device gives; a texture of another shape is
    // refused by UpdateTexture, and the load then fails with nothing left behind.
    if (SUCCEEDED(hr)) hr = device->UpdateTexture(staging, created);
    if (staging) staging->Release();
    if (FAILED(hr)) {
        if (created) created->Release();
        return hr;
    }
    *result = created;
    return D3D_OK;
}

}  // namespace

HRESULT LoadTextureFromMemory(IDirect3DDevice8* device, const void* bytes, std::size_t size,
                              const TextureRequest& request, D3DXIMAGE_INFO* info,
                              IDirect3DTexture8** texture) {
    if (texture) *texture = nullptr;
    if (!device || !texture) return D3DERR_INVALIDCALL;
    DWORD filterKind, mipFilterKind;
    if (!ReadFilter(request.filter, &filterKind) || !ReadFilter(request.mipFilter, &mipFilterKind)) {
        return D3DERR_INVALIDCALL;
    }
    if ((request.usage & ~static_cast<DWORD>(D3DUSAGE_DYNAMIC)) != 0) return D3DERR_INVALIDCALL;
    if (!bytes || size == 0) return D3DXERR_INVALIDDATA;

    D3DCAPS8 caps{};
    HRESULT hr = device->GetDeviceCaps(&caps);
    if (FAILED(hr)) return hr;
    const UINT maxWidth = DeviceLimit(caps.MaxTextureWidth, request.maxPictureSize);
    const UINT maxHeight = DeviceLimit(caps.MaxTextureHeight, request.maxPictureSize);
    if ((!IsDefaultSize(request.width) && request.width > maxWidth) ||
        (!IsDefaultSize(request.height) && request.height > maxHeight)) {
        return D3DERR_INVALIDCALL;
    }

    D3DFORMAT format = D3DFMT_UNKNOWN;
    hr = ChooseTextureFormat(device, caps, request.format, request.colorKey != 0, request.usage, &format);
    if (FAILED(hr)) return hr;

    // A picture that would become the texture as it is must fit the device; one that is scaled
    // to a size given by the caller only has to stay within the loader's own limit.
    JpegLimits limits;
    limits.maxWidth = IsDefaultSize(request.width) ? maxWidth : request.maxPictureSize;
    limits.maxHeight = IsDefaultSize(request.height) ? maxHeight : request.maxPictureSize;
    // From here a termination signal ends the load at the next step (E_ABORT), so that a program
    // told to end while it loads a large picture ends at once.
    const TerminationWatch watch;
    TexelImage picture;
    JpegInfo file;
    hr = DecodeJpeg(static_cast<const BYTE*>(bytes), size, limits, &picture, &file);
    if (FAILED(hr)) return hr;
    if (request.colorKey != 0) ApplyColorKey(&picture, request.colorKey);

    UINT width = IsDefaultSize(request.width) ? file.width : request.width;
    UINT height = IsDefaultSize(request.height) ? file.height : request.height;
    FitToDevice(caps, request.mipLevels, maxWidth, maxHeight, &width, &height);
    if (width != picture.width || height != picture.height) {
        TexelImage scaled;
        if (watch.Arrived()) return E_ABORT;
        if (!ResizeImage(picture, width, height, ToResizeFilter(filterKind), &scaled)) return E_OUTOFMEMORY;
        picture = std::move(scaled);
    }

    const UINT fullChain = FullMipLevelCount(width, height);
    UINT levels =
        IsDefaultSize(request.mipLevels) || request.mipLevels > fullChain ? fullChain : request.mipLevels;

    IDirect3DTexture8* created = nullptr;
    if (request.pool == D3DPOOL_DEFAULT) {
        hr = LoadThroughSystemMemory(device, width, height, levels, request.usage, format, &picture,
                                     ToMipFilter(mipFilterKind), watch, &created);
        if (FAILED(hr)) return hr;
    } else {
        hr = device->CreateTexture(width, height, levels, request.usage, format, request.pool, &created);
        if (FAILED(hr)) {
            if (created) created->Release();
            return hr;
        }
        if (!created) return D3DERR_INVALIDCALL;
        // A device may give fewer levels than asked for; those it gives are filled.
        const DWORD given = created->GetLevelCount();
        if (given >= 1 && given < levels) levels = given;
        hr = UploadChain(created, levels, &picture, format, ToMipFilter(mipFilterKind), watch);
        if (FAILED(hr)) {
            created->Release();
            return hr;
        }
    }
    if (info) {
        info->Width = file.width;
        info->Height = file.height;
        info->Depth = 1;
        info->MipLevels = 1;
        info->Format = file.greyscale ? D3DFMT_L8 : D3DFMT_X8R8G8B8;
        info->ResourceType = D3DRTYPE_TEXTURE;
        info->ImageFileFormat = D3DXIFF_JPG;
    }
    *texture = created;
    return D3D_OK;
}

}  // namespace d3dx

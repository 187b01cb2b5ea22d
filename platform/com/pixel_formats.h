// The size of a pixel of each Direct3D 8 format that the devices and D3DX handle, kept once for
// the OpenGL device, the recording fake and D3DX (this folder is the one all three see). Only
// names of the Direct3D 8 interface are used, so this compiles against the real Windows headers
// too.
#ifndef LUMAVETH_PLATFORM_COM_PIXEL_FORMATS_H
#define LUMAVETH_PLATFORM_COM_PIXEL_FORMATS_H

#include <d3d8.h>

namespace formats {

// Bytes of one pixel of the format; 0 for a format none of them handles.
constexpr UINT BytesPerPixel(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
        case D3DFMT_D24X8:
        case D3DFMT_D24S8:
        case D3DFMT_D32:
            return 4;
        case D3DFMT_R8G8B8:
            return 3;
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
        case D3DFMT_A4R4G4B4:
        case D3DFMT_D16:
        case D3DFMT_D16_LOCKABLE:
            return 2;
        case D3DFMT_A8:
        case D3DFMT_L8:
            return 1;
        default:
            return 0;
    }
}

// Whether the format is one of a depth buffer.
constexpr bool IsDepthFormat(D3DFORMAT format) {
    return format == D3DFMT_D24X8 || format == D3DFMT_D24S8 || format == D3DFMT_D32 || format == D3DFMT_D16 ||
           format == D3DFMT_D16_LOCKABLE;
}

}  // namespace formats

#endif

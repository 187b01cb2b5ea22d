// Every Direct3D 8 format that the devices and D3DX handle, one row each: the size of its pixel,
// where its channels sit, and from those the conversions of a pixel to and from 8-bit channels.
// Kept once for the OpenGL device, the recording fake and D3DX (this folder is the one all three
// see); how OpenGL holds each format is the OpenGL device's own row of it
// (platform/d3d8/gl/conversions.cpp). Only names of the Direct3D 8 interface are used, so this
// compiles against the real Windows headers too.
#ifndef LUMAVETH_PLATFORM_COM_PIXEL_FORMATS_H
#define LUMAVETH_PLATFORM_COM_PIXEL_FORMATS_H

#include <d3d8.h>

namespace formats {

// A channel of a pixel read as one little-endian number: its width in bits (0: the format has
// none) and the position of its lowest bit. Direct3D names channels from the most significant bit,
// so in memory A8R8G8B8 is the byte order B, G, R, A.
struct Channel {
    unsigned bits = 0;
    unsigned shift = 0;
};

struct PixelFormat {
    D3DFORMAT format;
    UINT bytesPerPixel;
    bool depth;      // a depth buffer's format (its channels are not colours)
    bool luminance;  // one grey value, in `red`, for all three colours
    Channel alpha, red, green, blue;
};

inline constexpr PixelFormat pixelFormats[] = {
    // format, bytes a pixel, depth, grey; alpha, red, green, blue as {bits, shift}
    {D3DFMT_A8R8G8B8, 4, false, false, {8, 24}, {8, 16}, {8, 8}, {8, 0}},
    {D3DFMT_X8R8G8B8, 4, false, false, {}, {8, 16}, {8, 8}, {8, 0}},
    {D3DFMT_R8G8B8, 3, false, false, {}, {8, 16}, {8, 8}, {8, 0}},
    {D3DFMT_R5G6B5, 2, false, false, {}, {5, 11}, {6, 5}, {5, 0}},
    {D3DFMT_X1R5G5B5, 2, false, false, {}, {5, 10}, {5, 5}, {5, 0}},
    {D3DFMT_A1R5G5B5, 2, false, false, {1, 15}, {5, 10}, {5, 5}, {5, 0}},
    {D3DFMT_A4R4G4B4, 2, false, false, {4, 12}, {4, 8}, {4, 4}, {4, 0}},
    {D3DFMT_A8, 1, false, false, {8, 0}, {}, {}, {}},
    {D3DFMT_L8, 1, false, true, {}, {8, 0}, {}, {}},
    {D3DFMT_D16, 2, true, false, {}, {}, {}, {}},
    {D3DFMT_D16_LOCKABLE, 2, true, false, {}, {}, {}, {}},
    {D3DFMT_D24X8, 4, true, false, {}, {}, {}, {}},
    {D3DFMT_D24S8, 4, true, false, {}, {}, {}, {}},
    {D3DFMT_D32, 4, true, false, {}, {}, {}, {}},
};

// The row of a format; null for a format none of them handles.
constexpr const PixelFormat* Find(D3DFORMAT format) {
    for (const PixelFormat& row : pixelFormats) {
        if (row.format == format) return &row;
    }
    return nullptr;
}

// Bytes of one pixel of the format; 0 for a format none of them handles.
// (These look the row up themselves rather than through Find: with UndefinedBehaviorSanitizer's
// null checks GCC takes no pointer into the table for a constant.)
constexpr UINT BytesPerPixel(D3DFORMAT format) {
    for (const PixelFormat& row : pixelFormats) {
        if (row.format == format) return row.bytesPerPixel;
    }
    return 0;
}

// Whether the format is one of a depth buffer.
constexpr bool IsDepthFormat(D3DFORMAT format) {
    for (const PixelFormat& row : pixelFormats) {
        if (row.format == format) return row.depth;
    }
    return false;
}

// Whether a colour format has an alpha channel.
constexpr bool HasAlpha(D3DFORMAT format) {
    for (const PixelFormat& row : pixelFormats) {
        if (row.format == format) return row.alpha.bits > 0;
    }
    return false;
}

// An n-bit channel widened to 8 bits by repeating its bits, as a sampler widens it: 5 bits 10110
// become 10110101, a 1-bit channel 0 or 255.
constexpr BYTE Widen(unsigned value, unsigned bits) {
    unsigned wide = 0;
    for (int position = 8 - static_cast<int>(bits); position > -static_cast<int>(bits);
         position -= static_cast<int>(bits)) {
        wide |= position >= 0 ? value << position : value >> -position;
    }
    return static_cast<BYTE>(wide);
}

// An 8-bit channel rounded to the nearest of `bits` bits.
constexpr unsigned Reduce(unsigned value, unsigned bits) {
    const unsigned top = (1u << bits) - 1;
    return (value * top + 127) / 255;
}

// The pixel at `in` as R, G, B, A bytes: alpha 255 where the format has none, colours 0 where it
// has none (A8), the grey value in all three where it is one (L8).
constexpr void ToRgba(const PixelFormat& format, const BYTE* in, BYTE* out) {
    DWORD value = 0;
    for (UINT i = 0; i < format.bytesPerPixel; ++i) value |= static_cast<DWORD>(in[i]) << (8 * i);
    auto channel = [value](const Channel& c, BYTE none) {
        return c.bits == 0 ? none : Widen((value >> c.shift) & ((1u << c.bits) - 1), c.bits);
    };
    out[0] = channel(format.red, 0);
    out[1] = format.luminance ? out[0] : channel(format.green, 0);
    out[2] = format.luminance ? out[0] : channel(format.blue, 0);
    out[3] = channel(format.alpha, 255);
}

// An A8R8G8B8 colour as a pixel of the format at `out`: each channel rounded to the nearest value
// the format holds, the unused bits of X formats set, the grey value of L8 the Rec. 601 luma.
constexpr void FromArgb(const PixelFormat& format, DWORD argb, BYTE* out) {
    const unsigned a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    DWORD value = 0, used = 0;
    auto put = [&value, &used](const Channel& c, unsigned eight) {
        if (c.bits == 0) return;
        value |= static_cast<DWORD>(Reduce(eight, c.bits)) << c.shift;
        used |= static_cast<DWORD>((1u << c.bits) - 1) << c.shift;
    };
    put(format.alpha, a);
    put(format.red, format.luminance ? (r * 299 + g * 587 + b * 114 + 500) / 1000 : r);
    put(format.green, g);
    put(format.blue, b);
    const DWORD all = format.bytesPerPixel >= 4 ? 0xFFFFFFFFu : (1u << (8 * format.bytesPerPixel)) - 1;
    value |= all & ~used;
    for (UINT i = 0; i < format.bytesPerPixel; ++i) out[i] = static_cast<BYTE>(value >> (8 * i));
}

}  // namespace formats

#endif

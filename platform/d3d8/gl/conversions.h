// Every translation of Direct3D 8 values into OpenGL's: the formats this device knows and how
// OpenGL holds them, comparisons, blend factors and operations, texture addressing and filters,
// fill modes and primitive types. The texture stage operations (D3DTOP_*, D3DTA_*) are not
// translated: the fragment shader evaluates them by their Direct3D values.
#ifndef LUMAVETH_PLATFORM_D3D8_GL_CONVERSIONS_H
#define LUMAVETH_PLATFORM_D3D8_GL_CONVERSIONS_H

#include <d3d8types.h>
#include <windows.h>
#include <epoxy/gl.h>

namespace d3d8gl {

// How texels or pixels of one colour format travel to and from OpenGL. Direct3D names channels
// from the most significant bit; in memory (little-endian) A8R8G8B8 is the byte order B, G, R, A.
struct ColorFormat {
    D3DFORMAT format;
    GLenum internalFormat;
    GLenum pixelFormat;  // for glTexSubImage2D / glReadPixels
    GLenum pixelType;
    int bytesPerPixel;
    bool hasAlpha;
    // Swizzle of the sampled texel (A8: alpha only; L8: luminance).
    GLint swizzle[4];
};

// Null for formats a texture cannot have here (R8G8B8 among them, as on most adapters).
const ColorFormat* TextureFormat(D3DFORMAT format);
// Null for formats a back buffer cannot have here.
const ColorFormat* BackBufferFormat(D3DFORMAT format);

struct DepthFormat {
    D3DFORMAT format;
    GLenum internalFormat;
    int depthBits;
    bool hasStencil;
};
const DepthFormat* DepthStencilFormat(D3DFORMAT format);

// Bytes per pixel of a system-memory image surface's format, 0 for one it cannot have.
int ImageSurfaceBytesPerPixel(D3DFORMAT format);

// The Direct3D display format of a desktop with that many bits per pixel.
D3DFORMAT DisplayFormatForBits(int bitsPerPixel);

// D3DCMP_*: depth and alpha comparisons (anything else compares ALWAYS).
GLenum CompareFunction(DWORD value);
// D3DBLEND_* (anything else is ONE) and D3DBLENDOP_* (anything else is ADD).
GLenum BlendFactor(DWORD value);
GLenum BlendEquation(DWORD value);
// D3DTADDRESS_* (anything else wraps).
GLint AddressMode(DWORD value);
// D3DTSS_MINFILTER with D3DTSS_MIPFILTER, and D3DTSS_MAGFILTER (D3DTEXF_*).
GLint MinifyingFilter(DWORD minFilter, DWORD mipFilter);
GLint MagnifyingFilter(DWORD magFilter);
// D3DFILL_*.
GLenum PolygonMode(DWORD fillMode);
// A D3DCOLOR as red, green, blue, alpha in 0..1.
void ColorToFloats(D3DCOLOR color, float* out);
// The most primitives one draw may have (D3DCAPS8::MaxPrimitiveCount), and the largest vertex index.
constexpr DWORD largestPrimitiveCount = 0xFFFFF;
constexpr DWORD largestVertexIndex = 0xFFFFF;
// The GL primitive mode and vertex count of a Direct3D primitive type and count; false for an
// unknown type, no primitives, or more than a device draws at once.
bool VertexCount(D3DPRIMITIVETYPE type, UINT primitives, GLenum* mode, GLsizei* count);

}  // namespace d3d8gl

#endif

// The Direct3D formats this device knows, and how OpenGL holds them.
#ifndef LUMAVETH_D3D8_GL_FORMATS_H
#define LUMAVETH_D3D8_GL_FORMATS_H

#include <d3d8types.h>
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

}  // namespace d3d8gl

#endif

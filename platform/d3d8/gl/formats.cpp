/*
 * Looks up how a Direct3D format is held in OpenGL, using constant tables for textures, back
 * buffers and depth buffers that share one search. A format missing from a table yields null,
 * which is how callers learn that it is not supported for that use. Image surfaces and the
 * desktop's bit depth are answered by plain case choices instead.
 */
#include "platform/d3d8/gl/formats.h"

namespace d3d8gl {

namespace {

// The _REV types with GL_BGRA read the packed value with alpha in its top bits, which is
// Direct3D's layout, so rows using them need no reordering. X1R5G5B5 is stored with an alpha bit,
// and its swizzle puts GL_ONE there so that the unused bit never reaches a sample.
const ColorFormat kTextureFormats[] = {
    {D3DFMT_A8R8G8B8,
     GL_RGBA8,
     GL_BGRA,
     GL_UNSIGNED_INT_8_8_8_8_REV,
     4,
     true,
     {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
    {D3DFMT_X8R8G8B8,
     GL_RGB8,
     GL_BGRA,
     GL_UNSIGNED_INT_8_8_8_8_REV,
     4,
     false,
     {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}},
    {D3DFMT_R5G6B5,
     GL_RGB565,
     GL_RGB,
     GL_UNSIGNED_SHORT_5_6_5,
     2,
     false,
     {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}},
    {D3DFMT_A1R5G5B5,
     GL_RGB5_A1,
     GL_BGRA,
     GL_UNSIGNED_SHORT_1_5_5_5_REV,
     2,
     true,
     {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
    {D3DFMT_X1R5G5B5,
     GL_RGB5_A1,
     GL_BGRA,
     GL_UNSIGNED_SHORT_1_5_5_5_REV,
     2,
     false,
     {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}},
    {D3DFMT_A4R4G4B4,
     GL_RGBA4,
     GL_BGRA,
     GL_UNSIGNED_SHORT_4_4_4_4_REV,
     2,
     true,
     {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
    {D3DFMT_A8, GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, true, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}},
    {D3DFMT_L8, GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, false, {GL_RED, GL_RED, GL_RED, GL_ONE}},
};

// Back buffers are renderbuffers; their pixel transfer fields serve glReadPixels.
const ColorFormat kBackBufferFormats[] = {
    {D3DFMT_X8R8G8B8, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, false, {}},
    {D3DFMT_A8R8G8B8, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, true, {}},
    {D3DFMT_R8G8B8, GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, false, {}},
    {D3DFMT_R5G6B5, GL_RGB565, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, false, {}},
    {D3DFMT_X1R5G5B5, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, false, {}},
    {D3DFMT_A1R5G5B5, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, true, {}},
};

const DepthFormat kDepthFormats[] = {
    {D3DFMT_D16, GL_DEPTH_COMPONENT16, 16, false},
    {D3DFMT_D24X8, GL_DEPTH_COMPONENT24, 24, false},
    {D3DFMT_D24S8, GL_DEPTH24_STENCIL8, 24, true},
    {D3DFMT_D32, GL_DEPTH_COMPONENT32, 32, false},
};

// Taking the table by reference lets the compiler deduce its length. The pointer returned is into
// a constant table, so it stays valid and is not the caller's to free.
template <typename T, int N>
const T* Find(const T (&table)[N], D3DFORMAT format) {
    for (const T& entry : table) {
        if (entry.format == format) return &entry;
    }
    return nullptr;
}

}  // namespace

const ColorFormat* TextureFormat(D3DFORMAT format) { return Find(kTextureFormats, format); }
const ColorFormat* BackBufferFormat(D3DFORMAT format) { return Find(kBackBufferFormats, format); }
const DepthFormat* DepthStencilFormat(D3DFORMAT format) { return Find(kDepthFormats, format); }

// This list is narrower than the texture table: A8 and L8 can be textures but give 0 here.
int ImageSurfaceBytesPerPixel(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
            return 4;
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
        case D3DFMT_A4R4G4B4:
            return 2;
        default:
            return 0;
    }
}

// Only 16 and 15 are told apart; 24, 32 and any other depth give X8R8G8B8.
D3DFORMAT DisplayFormatForBits(int bitsPerPixel) {
    if (bitsPerPixel == 16) return D3DFMT_R5G6B5;
    if (bitsPerPixel == 15) return D3DFMT_X1R5G5B5;
    return D3DFMT_X8R8G8B8;
}

}  // namespace d3d8gl

// The conversion tables of Direct3D 8 values into OpenGL values.
#include "platform/d3d8/gl/conversions.h"

#include "platform/d3d8/gl/gl_dialect.h"

namespace d3d8gl {

namespace {

// Each row pairs a Direct3D format with a transfer layout of the same bits, so texels upload
// unconverted. The texel 0xFF804020 has alpha FF, red 80, green 40 and blue 20, which is how
// GL_BGRA with GL_UNSIGNED_INT_8_8_8_8_REV reads the 32-bit word. The swizzle supplies what the
// storage lacks: X formats sample alpha as one whatever their unused bits hold, A8 moves its red
// channel to alpha over black, and L8 repeats red as grey.
const ColorFormat textureFormats[] = {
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

// ES uploads no BGRA order, none of the 16-bit orders with alpha first and no swizzles: those
// texels go as R, G, B, A bytes, converted once as they are uploaded (texel_upload.h). R5G6B5 has
// the same bit order in both.
const ColorFormat esTextureFormats[] = {
    {D3DFMT_A8R8G8B8, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, true, {}},
    {D3DFMT_X8R8G8B8, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, false, {}},
    {D3DFMT_R5G6B5, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2, false, {}},
    {D3DFMT_A1R5G5B5, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 2, true, {}},
    {D3DFMT_X1R5G5B5, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 2, false, {}},
    {D3DFMT_A4R4G4B4, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 2, true, {}},
    {D3DFMT_A8, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 1, true, {}},
    {D3DFMT_L8, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 1, false, {}},
};

// Back buffers are renderbuffers; their pixel transfer fields serve glReadPixels.
const ColorFormat backBufferFormats[] = {
    {D3DFMT_X8R8G8B8, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, false, {}},
    {D3DFMT_A8R8G8B8, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, true, {}},
    {D3DFMT_R8G8B8, GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, false, {}},
    {D3DFMT_R5G6B5, GL_RGB565, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, false, {}},
    {D3DFMT_X1R5G5B5, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, false, {}},
    {D3DFMT_A1R5G5B5, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, true, {}},
};

// The last two columns are depth bits and whether there is a stencil. BackBuffer picks its
// attachment point by the stencil flag, and the device compares the bits with what the window
// offers.
const DepthFormat depthFormats[] = {
    {D3DFMT_D16, GL_DEPTH_COMPONENT16, 16, false},
    {D3DFMT_D24X8, GL_DEPTH_COMPONENT24, 24, false},
    {D3DFMT_D24S8, GL_DEPTH24_STENCIL8, 24, true},
    {D3DFMT_D32, GL_DEPTH_COMPONENT32, 32, false},
};

// The array length is deduced from the table, so a row can be added without changing a count. The
// pointer returned is into a static table and may be kept, as BackBuffer and GlDevice do.
template <typename T, int N>
const T* Find(const T (&table)[N], D3DFORMAT format) {
    for (const T& entry : table) {
        if (entry.format == format) return &entry;
    }
    return nullptr;
}

}  // namespace

// The table is chosen at each call, so glEs has to be settled before the first texture is made. A
// pointer kept from one table does not follow a later change.
const ColorFormat* TextureFormat(D3DFORMAT format) {
    return glEs ? Find(esTextureFormats, format) : Find(textureFormats, format);
}
const ColorFormat* BackBufferFormat(D3DFORMAT format) { return Find(backBufferFormats, format); }
const DepthFormat* DepthStencilFormat(D3DFORMAT format) { return Find(depthFormats, format); }

// This list is narrower than the texture table: A8 and L8 give 0 here although textures may have
// them.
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

// D3DCMP_ALWAYS has no case of its own and reaches its answer through the default, as unknown
// values do.
GLenum CompareFunction(DWORD value) {
    switch (value) {
        case D3DCMP_NEVER:
            return GL_NEVER;
        case D3DCMP_LESS:
            return GL_LESS;
        case D3DCMP_EQUAL:
            return GL_EQUAL;
        case D3DCMP_LESSEQUAL:
            return GL_LEQUAL;
        case D3DCMP_GREATER:
            return GL_GREATER;
        case D3DCMP_NOTEQUAL:
            return GL_NOTEQUAL;
        case D3DCMP_GREATEREQUAL:
            return GL_GEQUAL;
        default:
            return GL_ALWAYS;
    }
}

// D3DBLEND_ONE comes out of the default. So do D3DBLEND_BOTHSRCALPHA and D3DBLEND_BOTHINVSRCALPHA,
// which stand for a pair of factors that one return value cannot express.
GLenum BlendFactor(DWORD value) {
    switch (value) {
        case D3DBLEND_ZERO:
            return GL_ZERO;
        case D3DBLEND_SRCCOLOR:
            return GL_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR:
            return GL_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA:
            return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA:
            return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA:
            return GL_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA:
            return GL_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR:
            return GL_DST_COLOR;
        case D3DBLEND_INVDESTCOLOR:
            return GL_ONE_MINUS_DST_COLOR;
        case D3DBLEND_SRCALPHASAT:
            return GL_SRC_ALPHA_SATURATE;
        default:
            return GL_ONE;
    }
}

// Subtract is source minus destination in both interfaces, and the reverse form is destination
// minus source, so the operands need no swapping.
GLenum BlendEquation(DWORD value) {
    switch (value) {
        case D3DBLENDOP_SUBTRACT:
            return GL_FUNC_SUBTRACT;
        case D3DBLENDOP_REVSUBTRACT:
            return GL_FUNC_REVERSE_SUBTRACT;
        case D3DBLENDOP_MIN:
            return GL_MIN;
        case D3DBLENDOP_MAX:
            return GL_MAX;
        default:
            return GL_FUNC_ADD;
    }
}

GLint AddressMode(DWORD value) {
    switch (value) {
        case D3DTADDRESS_MIRROR:
            return GL_MIRRORED_REPEAT;
        case D3DTADDRESS_CLAMP:
            return GL_CLAMP_TO_EDGE;
        case D3DTADDRESS_BORDER:
            // OpenGL ES 3.0 has no border clamp, so there the edge texel is repeated in place of
            // the border colour.
            return glEs ? GL_CLAMP_TO_EDGE : GL_CLAMP_TO_BORDER;
        default:
            return GL_REPEAT;
    }
}

// A D3DCOLOR has alpha in its top byte, while out is filled in the order red, green, blue, alpha
// and must have room for four floats. 0x80FF4000 gives 1.0, 0.251, 0.0 and 0.502.
void ColorToFloats(D3DCOLOR color, float* out) {
    out[0] = static_cast<float>((color >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((color >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(color & 0xFF) / 255.0f;
    out[3] = static_cast<float>((color >> 24) & 0xFF) / 255.0f;
}

// OpenGL packs both Direct3D filters into one value. The comparisons rely on the D3DTEXF_* order
// none, point, linear, anisotropic, so anisotropic and higher values count as linear. Linear with
// point between levels gives GL_LINEAR_MIPMAP_NEAREST; with no mip filter the plain value is
// returned and just the base level is sampled.
GLint MinifyingFilter(DWORD minFilter, DWORD mipFilter) {
    const bool linear = minFilter >= D3DTEXF_LINEAR;
    if (mipFilter == D3DTEXF_POINT) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    if (mipFilter >= D3DTEXF_LINEAR) return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    return linear ? GL_LINEAR : GL_NEAREST;
}

GLint MagnifyingFilter(DWORD magFilter) { return magFilter >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST; }

// Solid and unknown fill modes both fill.
GLenum PolygonMode(DWORD fillMode) {
    if (fillMode == D3DFILL_POINT) return GL_POINT;
    return fillMode == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL;
}

// Lists take a fixed number of vertices per primitive, while strips and fans share them: 80
// triangles need 240 vertices as a list but 82 as a strip. The mode may already be written when
// the answer is false, whereas count is written on success alone.
bool VertexCount(D3DPRIMITIVETYPE type, UINT primitives, GLenum* mode, GLsizei* count) {
    UINT vertices = 0;
    switch (type) {
        case D3DPT_POINTLIST:
            *mode = GL_POINTS;
            vertices = primitives;
            break;
        case D3DPT_LINELIST:
            *mode = GL_LINES;
            vertices = primitives * 2;
            break;
        case D3DPT_LINESTRIP:
            *mode = GL_LINE_STRIP;
            vertices = primitives + 1;
            break;
        case D3DPT_TRIANGLELIST:
            *mode = GL_TRIANGLES;
            vertices = primitives * 3;
            break;
        case D3DPT_TRIANGLESTRIP:
            *mode = GL_TRIANGLE_STRIP;
            vertices = primitives + 2;
            break;
        case D3DPT_TRIANGLEFAN:
            *mode = GL_TRIANGLE_FAN;
            vertices = primitives + 2;
            break;
        default:
            return false;
    }
    // Zero has to be refused here, since a strip of no triangles would still come out as 2
    // vertices. The upper limit also discards counts whose multiplication above wrapped; the
    // largest accepted list has 1048575 * 3 = 3145725 vertices, which fits a GLsizei.
    if (primitives == 0 || primitives > largestPrimitiveCount) return false;
    *count = static_cast<GLsizei>(vertices);
    return true;
}

// Other depths, 24 and 32 among them, are reported as X8R8G8B8.
D3DFORMAT DisplayFormatForBits(int bitsPerPixel) {
    if (bitsPerPixel == 16) return D3DFMT_R5G6B5;
    if (bitsPerPixel == 15) return D3DFMT_X1R5G5B5;
    return D3DFMT_X8R8G8B8;
}

}  // namespace d3d8gl

// What the device last gave OpenGL, and which categories of its Direct3D state changed since.
//
// Set* of the device only store the value and mark its category dirty; the device's MakeCurrent,
// the one step before anything reaches OpenGL, sends the dirty categories of context state through
// GlState, which passes on only what differs from what OpenGL has; the draw takes up the rest
// (shading, sampling, transforms, vertex layout). A stream-source draw with nothing dirty joins
// the queue of draws as it is.
#ifndef LUMAVETH_PLATFORM_D3D8_GL_GL_STATE_H
#define LUMAVETH_PLATFORM_D3D8_GL_GL_STATE_H

#include <d3d8types.h>
#include <epoxy/gl.h>

#include <array>

namespace d3d8gl {

enum DirtyCategory : unsigned {
    // Sent by MakeCurrent.
    dirtyDepth = 1u << 0,       // ZENABLE, ZWRITEENABLE, ZFUNC
    dirtyRaster = 1u << 1,      // FILLMODE, CULLMODE, MULTISAMPLEANTIALIAS
    dirtyBlend = 1u << 2,       // ALPHABLENDENABLE, SRCBLEND, DESTBLEND, BLENDOP
    dirtyColorWrite = 1u << 3,  // COLORWRITEENABLE
    dirtyViewport = 1u << 4,
    dirtyTexture = 1u << 5,  // stage 0's texture
    // Taken up by the next draw.
    dirtyShading = 1u << 6,    // the shading program's choices and uniforms
    dirtySampling = 1u << 7,   // stage 0's filters, addressing, border, mip level and bias
    dirtyTransform = 1u << 8,  // world, view, projection
    dirtyVertices = 1u << 9,   // stream source, vertex format, the vertex array bound
};
constexpr unsigned dirtyContextState =
    dirtyDepth | dirtyRaster | dirtyBlend | dirtyColorWrite | dirtyViewport | dirtyTexture;
constexpr unsigned dirtyEverything = (1u << 10) - 1;

// The categories a change of a render state, or of a state of texture stage 0, makes dirty; 0 for
// those the device keeps but does not draw.
unsigned DirtiedByRenderState(D3DRENDERSTATETYPE state);
unsigned DirtiedByStageState(D3DTEXTURESTAGESTATETYPE type);

// What a new back buffer shows, and what is around a letterboxed picture.
constexpr D3DCOLOR opaqueBlack = 0xFF000000;

constexpr DWORD colorWriteAll = D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN |
                                D3DCOLORWRITEENABLE_BLUE | D3DCOLORWRITEENABLE_ALPHA;

// A vertex array and what it points at now, so that repeated draws skip the pointer setup.
struct VertexArrayState {
    GLuint array = 0;
    GLuint buffer = 0;
    GLintptr offset = -1;
    UINT stride = 0;
    DWORD fvf = 0;
};

// OpenGL's state as the device last set it, a new context's where it has not. Each setter sends
// its value only where it differs and says whether it sent.
class GlState {
public:
    bool DepthTest(bool enabled);
    bool DepthFunc(GLenum function);
    bool DepthMask(GLboolean mask);
    bool PolygonMode(GLenum mode);
    // Culling off, or on for the face given.
    bool Culling(bool enabled, GLenum face);
    bool Blending(bool enabled);
    bool BlendFunc(GLenum source, GLenum destination);
    bool BlendEquation(GLenum equation);
    // D3DCOLORWRITEENABLE_* bits.
    bool ColorMask(DWORD channels);
    bool Multisample(bool enabled);
    bool Viewport(GLint x, GLint y, GLsizei width, GLsizei height);
    bool DepthRange(float nearZ, float farZ);
    bool ClearColor(D3DCOLOR color);
    bool ClearDepth(float depth);
    bool ClearStencil(GLint stencil);
    // Unit 0's GL_TEXTURE_2D, the only unit the device draws with.
    bool BindTexture(GLuint texture);
    bool BindVertexArray(GLuint array);
    bool BindArrayBuffer(GLuint buffer);
    // The texture or buffer is being deleted: OpenGL binds 0 in its place.
    void ForgetTexture(GLuint texture);
    void ForgetArrayBuffer(GLuint buffer);

    // The device's two vertex arrays: stream-source draws and DrawPrimitiveUP draws keep one each,
    // so that a frame that mixes them (the sphere, then its text) switches arrays instead of
    // re-pointing one.
    VertexArrayState sourceArray;
    VertexArrayState streamingArray;

private:
    bool depthTest = false;
    GLenum depthFunc = GL_LESS;
    GLboolean depthMask = GL_TRUE;
    GLenum polygonMode = GL_FILL;
    bool culling = false;
    GLenum cullFace = GL_BACK;
    bool blending = false;
    std::array<GLenum, 2> blendFunc = {GL_ONE, GL_ZERO};
    GLenum blendEquation = GL_FUNC_ADD;
    DWORD colorMask = colorWriteAll;
    bool multisample = true;
    std::array<GLint, 4> viewport = {-1, -1, -1, -1};  // the window's size at first: not known here
    std::array<float, 2> depthRange = {0.0f, 1.0f};
    D3DCOLOR clearColor = 0;  // transparent black
    float clearDepth = 1.0f;
    GLint clearStencil = 0;
    GLuint texture = 0;
    GLuint vertexArray = 0;
    GLuint arrayBuffer = 0;
};

}  // namespace d3d8gl

#endif

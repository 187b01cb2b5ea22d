/*
 * Maps Direct3D state changes to dirty categories, and filters OpenGL calls through a copy of the
 * last values sent. A setter compares the wanted value with its copy and calls OpenGL only when
 * they differ, returning whether the value changed. The copy is right only while these states are
 * changed through this class, on one context; a direct OpenGL call would make a later setter skip
 * a needed one. Deleted textures and buffers must be reported for the same reason.
 */
#include "platform/d3d8/gl/gl_state.h"

#include <type_traits>

#include "platform/d3d8/gl/gl_dialect.h"

namespace d3d8gl {

namespace {

void Switch(GLenum capability, bool enabled) {
    if (enabled) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

// type_identity_t keeps the second parameter out of deduction, so T comes from the stored field
// alone. That is what lets callers pass a braced list such as {source, destination} for a
// std::array.
template <typename T>
bool Changed(T& has, std::type_identity_t<T> wanted) {
    if (has == wanted) return false;
    has = wanted;
    return true;
}

// Keeps wanted and calls send when it differs from what OpenGL has.
template <typename T, typename Send>
bool Update(T& has, std::type_identity_t<T> wanted, Send send) {
    if (!Changed(has, wanted)) return false;
    send();
    return true;
}

}  // namespace

// Alpha test and lighting count as shading because core OpenGL has no fixed-function switch for
// them, so the shader must do that work.
unsigned DirtiedByRenderState(D3DRENDERSTATETYPE state) {
    switch (state) {
        case D3DRS_ZENABLE:
        case D3DRS_ZWRITEENABLE:
        case D3DRS_ZFUNC:
            return dirtyDepth;
        case D3DRS_FILLMODE:
        case D3DRS_CULLMODE:
        case D3DRS_MULTISAMPLEANTIALIAS:
            return dirtyRaster;
        case D3DRS_ALPHABLENDENABLE:
        case D3DRS_SRCBLEND:
        case D3DRS_DESTBLEND:
        case D3DRS_BLENDOP:
            return dirtyBlend;
        case D3DRS_COLORWRITEENABLE:
            return dirtyColorWrite;
        case D3DRS_ALPHATESTENABLE:
        case D3DRS_ALPHAFUNC:
        case D3DRS_ALPHAREF:
        case D3DRS_LIGHTING:
            return dirtyShading;
        default:
            return 0;
    }
}

// Colour and alpha operations and their arguments change the shading, while filters, addressing
// and mip settings change only how the texture is sampled.
unsigned DirtiedByStageState(D3DTEXTURESTAGESTATETYPE type) {
    switch (type) {
        case D3DTSS_COLOROP:
        case D3DTSS_COLORARG1:
        case D3DTSS_COLORARG2:
        case D3DTSS_ALPHAOP:
        case D3DTSS_ALPHAARG1:
        case D3DTSS_ALPHAARG2:
            return dirtyShading;
        case D3DTSS_MAGFILTER:
        case D3DTSS_MINFILTER:
        case D3DTSS_MIPFILTER:
        case D3DTSS_ADDRESSU:
        case D3DTSS_ADDRESSV:
        case D3DTSS_BORDERCOLOR:
        case D3DTSS_MAXMIPLEVEL:
        case D3DTSS_MIPMAPLODBIAS:
            return dirtySampling;
        default:
            return 0;
    }
}

bool GlState::DepthTest(bool enabled) {
    return Update(depthTest, enabled, [&] { Switch(GL_DEPTH_TEST, enabled); });
}

bool GlState::DepthFunc(GLenum function) {
    return Update(depthFunc, function, [&] { glDepthFunc(function); });
}

bool GlState::DepthMask(GLboolean mask) {
    return Update(depthMask, mask, [&] { glDepthMask(mask); });
}

bool GlState::PolygonMode(GLenum mode) {
    // Without polygon modes (ES) each draw looks at the fill mode itself.
    return Update(polygonMode, mode, [&] {
        // On ES the mode is still stored and a change still returns true, although no OpenGL call
        // is made.
        if constexpr (!glEs) glPolygonMode(GL_FRONT_AND_BACK, mode);
    });
}

bool GlState::Culling(bool enabled, GLenum face) {
    bool sent = Changed(culling, enabled);
    if (sent) Switch(GL_CULL_FACE, enabled);
    // The face is compared only while culling is on. Turning culling off leaves the stored face as
    // OpenGL has it, so a different face is sent when culling next comes on.
    if (enabled && Changed(cullFace, face)) {
        glCullFace(face);
        sent = true;
    }
    return sent;
}

bool GlState::Blending(bool enabled) {
    return Update(blending, enabled, [&] { Switch(GL_BLEND, enabled); });
}

bool GlState::BlendFunc(GLenum source, GLenum destination) {
    return Update(blendFunc, {source, destination}, [&] { glBlendFunc(source, destination); });
}

bool GlState::BlendEquation(GLenum equation) {
    return Update(blendEquation, equation, [&] { glBlendEquation(equation); });
}

bool GlState::ColorMask(DWORD channels) {
    // Bits outside the four channels are dropped before comparing, so they cannot cause a needless
    // call.
    return Update(colorMask, channels & colorWriteAll, [&] {
        glColorMask((channels & D3DCOLORWRITEENABLE_RED) != 0, (channels & D3DCOLORWRITEENABLE_GREEN) != 0,
                    (channels & D3DCOLORWRITEENABLE_BLUE) != 0, (channels & D3DCOLORWRITEENABLE_ALPHA) != 0);
    });
}

bool GlState::Multisample(bool enabled) {
    // ES has no switch: a multisampled target always resolves its samples.
    return Update(multisample, enabled, [&] {
        if constexpr (!glEs) Switch(GL_MULTISAMPLE, enabled);
    });
}

bool GlState::Viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    // The stored viewport starts as four -1s, which no valid size matches, so the first call is
    // sent.
    return Update(viewport, {x, y, width, height}, [&] { glViewport(x, y, width, height); });
}

bool GlState::DepthRange(float nearZ, float farZ) {
    // The qualified name reaches the dialect's free function; unqualified, the name would find
    // this method.
    return Update(depthRange, {nearZ, farZ}, [&] { d3d8gl::DepthRange(nearZ, farZ); });
}

bool GlState::ClearColor(D3DCOLOR color) {
    return Update(clearColor, color, [&] {
        // D3DCOLOR holds alpha in the top byte, then red, green and blue. 0xFF000000 therefore
        // becomes red, green and blue 0 with alpha 1.
        glClearColor(static_cast<float>((color >> 16) & 0xFF) / 255.0f,
                     static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                     static_cast<float>(color & 0xFF) / 255.0f,
                     static_cast<float>((color >> 24) & 0xFF) / 255.0f);
    });
}

bool GlState::ClearDepth(float depth) {
    return Update(clearDepth, depth, [&] { d3d8gl::ClearDepth(depth); });
}

bool GlState::ClearStencil(GLint stencil) {
    return Update(clearStencil, stencil, [&] { glClearStencil(stencil); });
}

bool GlState::BindTexture(GLuint name) {
    return Update(texture, name, [&] { glBindTexture(GL_TEXTURE_2D, name); });
}

bool GlState::BindVertexArray(GLuint array) {
    return Update(vertexArray, array, [&] { glBindVertexArray(array); });
}

bool GlState::BindArrayBuffer(GLuint buffer) {
    return Update(arrayBuffer, buffer, [&] { glBindBuffer(GL_ARRAY_BUFFER, buffer); });
}

void GlState::ForgetTexture(GLuint name) {
    // OpenGL may hand a deleted name out again. If the old name stayed stored, BindTexture would
    // take the new texture for bound and skip the call.
    if (texture == name) texture = 0;
}

void GlState::ForgetArrayBuffer(GLuint buffer) {
    // Without this, a new buffer given the same name would not be bound.
    if (arrayBuffer == buffer) arrayBuffer = 0;
}

}  // namespace d3d8gl

// The OpenGL the device speaks: desktop OpenGL 3.3 core, or OpenGL ES 3.0 (WebGL 2 in a browser),
// chosen when the device is built (LUMAVETH_GL_ES). One device, two dialects; where ES lacks what
// the desktop has, the device does the work another way:
// - the shaders' version line and precision (ShaderPreamble)
// - wireframe and point fill modes drawn as the triangles' edges or vertices (no glPolygonMode)
// - texel formats ES cannot upload or swizzle (BGRA order, the 16-bit orders with alpha first, A8
//   and L8 through texture swizzles) converted to RGBA bytes once, as they are uploaded, and the
//   front buffer read as RGBA; vertex colours (B, G, R, A in memory) swapped in the shader
// - no multisample switch, no border colour, no LOD bias, no glMultiDrawArrays (the draws one after
//   another); the calls and names ES has in another form below
#ifndef LUMAVETH_PLATFORM_D3D8_GL_GL_DIALECT_H
#define LUMAVETH_PLATFORM_D3D8_GL_GL_DIALECT_H

#include <epoxy/gl.h>

namespace d3d8gl {

#ifdef LUMAVETH_GL_ES
inline constexpr bool glEs = true;
#else
inline constexpr bool glEs = false;
#endif

// The first lines of every shader: the version, precision where ES asks for it, and whether
// vertex colours arrive in memory order (B, G, R, A) and need swapping.
inline const char* ShaderPreamble() {
    return glEs ? "#version 300 es\nprecision highp float;\nprecision highp int;\n#define SWAP_DIFFUSE 1\n"
                : "#version 330 core\n#define SWAP_DIFFUSE 0\n";
}

inline void ClearDepth(float z) {
    if constexpr (glEs) {
        glClearDepthf(z);
    } else {
        glClearDepth(z);
    }
}

inline void DepthRange(float nearZ, float farZ) {
    if constexpr (glEs) {
        glDepthRangef(nearZ, farZ);
    } else {
        glDepthRange(nearZ, farZ);
    }
}

// The colour buffer of the window's framebuffer, as glGetFramebufferAttachmentParameteriv names it.
inline constexpr GLenum windowColorBuffer = glEs ? GL_BACK : GL_BACK_LEFT;

// The OpenGL attributes of the device's contexts: the host's (3.3 core) for the desktop dialect,
// OpenGL ES 3.0 for the ES one.
void SetDialectGlAttributes();

}  // namespace d3d8gl

#endif

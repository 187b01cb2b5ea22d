// The device's offscreen targets: the back buffer as a framebuffer object (with its depth buffer
// and multisampling), the single-sampled copy a multisampled one resolves into, and the copy of the
// last presented frame that GetFrontBuffer reads.
//
// While the device draws straight into the window the offscreen back buffer is not needed: its
// storage is let go right after Create has proved OpenGL can hold it (untouched, it never became
// resident), and made again, black, when the window stops fitting.
//
// OpenGL keeps rows bottom-up; the device draws with OpenGL's orientation into every target, so
// blits between them need no flip and only reads into Direct3D memory turn the rows over.
#ifndef LUMAVETH_PLATFORM_D3D8_GL_BACK_BUFFER_H
#define LUMAVETH_PLATFORM_D3D8_GL_BACK_BUFFER_H

#include <windows.h>
#include <epoxy/gl.h>

#include "platform/d3d8/gl/conversions.h"
#include "platform/d3d8/gl/gl_limits.h"

namespace d3d8gl {

class BackBuffer {
public:
    // Makes the offscreen target; D3DERR_NOTAVAILABLE when OpenGL cannot hold it.
    HRESULT Create(int width, int height, const ColorFormat& color, const DepthFormat* depth, int samples);
    void Destroy();

    // Lets the offscreen back buffer's storage go (the last frame stays), and makes it again as
    // Create made it, bound as the framebuffer for the caller to clear. MakeStorage is false when
    // OpenGL cannot hold it any more.
    void ReleaseStorage();
    bool MakeStorage();
    bool HasStorage() const { return drawFramebuffer != 0; }

    GLuint DrawFramebuffer() const { return drawFramebuffer; }
    // The framebuffer holding the finished picture single-sampled (resolving a multisampled one).
    GLuint Resolve();

    // Copies the finished picture (from source, 0 for the window's back buffer) into the last
    // frame, made on first use.
    void KeepLastFrame(GLuint source);
    bool HasLastFrame() const { return lastFrameKept; }
    GLuint LastFrameFramebuffer() const { return lastFrameFramebuffer; }

    int Width() const { return width; }
    int Height() const { return height; }

private:
    int width = 0;
    int height = 0;
    int samples = 0;
    GLenum colorInternalFormat = 0;
    const ColorFormat* colorFormat = nullptr;
    const DepthFormat* depthFormat = nullptr;
    GLuint drawFramebuffer = 0;
    GLuint colorRenderbuffer = 0;
    GLuint depthRenderbuffer = 0;
    GLuint resolveFramebuffer = 0;
    GLuint resolveRenderbuffer = 0;
    GLuint lastFrameFramebuffer = 0;
    GLuint lastFrameRenderbuffer = 0;
    bool lastFrameKept = false;
};

// Copies a whole framebuffer of one size onto another, rows as they are.
void BlitWhole(GLuint source, GLuint destination, int width, int height);

}  // namespace d3d8gl

#endif

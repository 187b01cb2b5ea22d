// GetFrontBuffer: the picture on the display, as A8R8G8B8 rows top-down, at the display mode's
// size. Fullscreen, it is the last presented frame (kept on the GPU at Present; the window's front
// buffer reads black after a swap on some drivers). Windowed, it is the whole desktop, or where the
// desktop cannot be read, black with the window's last frame at its place.
#include <SDL.h>

#include <cstring>
#include <memory>
#include <new>

#include "platform/d3d8/gl/device.h"
#include "platform/d3d8/gl/display_mode.h"
#include "platform/d3d8/gl/gl_check.h"
#include "platform/d3d8/gl/surface.h"
#include "platform/win32/bridge/sdl_bridge.h"

namespace d3d8gl {

RECT GlDevice::PictureRectOnDisplay() const {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GL_GetDrawableSize(window, &windowWidth, &windowHeight);
    RECT inWindow = PictureRectInWindow(windowWidth, windowHeight);
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_Rect bounds = {0, 0, 0, 0};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0) SDL_GetDisplayBounds(display, &bounds);
    const LONG dx = x - bounds.x;
    const LONG dy = y - bounds.y;
    return {inWindow.left + dx, inWindow.top + dy, inWindow.right + dx, inWindow.bottom + dy};
}

void GlDevice::ComposeFrontBuffer(const RECT& picture, int displayWidth, int displayHeight, BYTE* bits,
                                  int pitch) {
    MakeCurrent();
    GLuint framebuffer = 0;
    GLuint renderbuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, displayWidth, displayHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (backBuffer.HasLastFrame()) {
        const int width = backBuffer.Width();
        const int height = backBuffer.Height();
        const bool sameSize = picture.right - picture.left == width && picture.bottom - picture.top == height;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, backBuffer.LastFrameFramebuffer());
        glBlitFramebuffer(0, 0, width, height, picture.left, displayHeight - picture.bottom, picture.right,
                          displayHeight - picture.top, GL_COLOR_BUFFER_BIT,
                          sameSize ? GL_NEAREST : GL_LINEAR);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // OpenGL hands rows over bottom-up; the surface wants row 0 at the top.
    const std::size_t rowBytes = static_cast<std::size_t>(displayWidth) * 4;
    std::unique_ptr<BYTE[]> rows(new (std::nothrow) BYTE[rowBytes * static_cast<std::size_t>(displayHeight)]);
    if (rows != nullptr) {
        glReadPixels(0, 0, displayWidth, displayHeight, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.get());
        for (int y = 0; y < displayHeight; ++y) {
            BYTE* destination = bits + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
            std::memcpy(destination, rows.get() + static_cast<std::size_t>(displayHeight - 1 - y) * rowBytes,
                        rowBytes);
            for (int x = 0; x < displayWidth; ++x) destination[x * 4 + 3] = 0xFF;
        }
    }
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &renderbuffer);
    ApplyRenderState(D3DRS_COLORWRITEENABLE, renderStates[D3DRS_COLORWRITEENABLE]);
    BindDrawTarget();
    D3D8GL_CHECK();
}

HRESULT GlDevice::GetFrontBuffer(IDirect3DSurface8* destSurface) {
    if (destSurface == nullptr) return D3DERR_INVALIDCALL;
    auto* surface = static_cast<GlSurface*>(destSurface);
    if (!surface->OwnedBy(this) || surface->Format() != D3DFMT_A8R8G8B8 || surface->Locked()) {
        return D3DERR_INVALIDCALL;
    }
    D3DDISPLAYMODE mode;
    if (!CurrentDisplayMode(window, &mode)) return D3DERR_NOTAVAILABLE;
    if (surface->Width() != mode.Width || surface->Height() != mode.Height) return D3DERR_INVALIDCALL;
    const int width = static_cast<int>(mode.Width);
    const int height = static_cast<int>(mode.Height);
    if (!fullscreen && desktopReadable) {
        if (CaptureDesktop(window, width, height, surface->Bits(), surface->Pitch())) return D3D_OK;
        // From now on windowed frames are kept too, for the picture put together below.
        desktopReadable = false;
    }
    ComposeFrontBuffer(PictureRectOnDisplay(), width, height, surface->Bits(), surface->Pitch());
    return D3D_OK;
}

}  // namespace d3d8gl

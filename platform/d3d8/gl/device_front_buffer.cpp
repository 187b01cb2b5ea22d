// GetFrontBuffer: the picture on the display, as A8R8G8B8 rows top-down, at the display mode's
// size: windowed, the desktop as the screen shows it; fullscreen, this window's pixels. Where the
// desktop cannot be read, the window's last frame (kept on the GPU at Present; the window's front
// buffer reads black after a swap on some drivers) at its place on black.
#include <SDL.h>

#include <cstring>

#include "platform/d3d8/gl/device.h"
#include "platform/d3d8/gl/display_mode.h"
#include "platform/d3d8/gl/gl_check.h"
#include "platform/d3d8/gl/surface.h"
#include "platform/win32/bridge/host_bridge.h"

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

namespace {

// Reads the bound read framebuffer's [0, width) x [0, height) straight into A8R8G8B8 rows of the
// given pitch, turned over (OpenGL hands rows over bottom-up; the surface wants row 0 at the top)
// in place, alpha opaque: no picture-sized copy besides the surface's own.
void ReadPictureInto(int width, int height, BYTE* bits, int pitch) {
    glPixelStorei(GL_PACK_ROW_LENGTH, pitch / 4);
    // ES reads R, G, B, A bytes only: swapped into B, G, R, A below, with the rows.
    glReadPixels(0, 0, width, height, glEs ? GL_RGBA : GL_BGRA,
                 glEs ? GL_UNSIGNED_BYTE : GL_UNSIGNED_INT_8_8_8_8_REV, bits);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    const auto swap = [](DWORD pixel) {
        if constexpr (!glEs) return pixel;
        return (pixel & 0xFF00FF00u) | ((pixel & 0xFFu) << 16) | ((pixel >> 16) & 0xFFu);
    };
    for (int top = 0, bottom = height - 1; top <= bottom; ++top, --bottom) {
        auto* upper =
            reinterpret_cast<DWORD*>(bits + static_cast<std::size_t>(top) * static_cast<std::size_t>(pitch));
        auto* lower = reinterpret_cast<DWORD*>(bits + static_cast<std::size_t>(bottom) *
                                                          static_cast<std::size_t>(pitch));
        for (int x = 0; x < width; ++x) {
            const DWORD texel = swap(upper[x]) | 0xFF000000u;
            upper[x] = (top == bottom ? texel : swap(lower[x]) | 0xFF000000u);
            if (top != bottom) lower[x] = texel;
        }
    }
}

}  // namespace

void GlDevice::ComposeFrontBuffer(const RECT& picture, int displayWidth, int displayHeight, BYTE* bits,
                                  int pitch) {
    MakeCurrent();
    // The last frame covering the whole display pixel for pixel is the front buffer as it is.
    if (backBuffer.HasLastFrame() && backBuffer.Width() == displayWidth &&
        backBuffer.Height() == displayHeight && picture.left == 0 && picture.top == 0 &&
        picture.right == displayWidth && picture.bottom == displayHeight) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, backBuffer.LastFrameFramebuffer());
        ReadPictureInto(displayWidth, displayHeight, bits, pitch);
        BindDrawTarget();
        D3D8GL_CHECK();
        return;
    }
    GLuint framebuffer = 0;
    GLuint renderbuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, displayWidth, displayHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    // The write mask opened here is put back by the next MakeCurrent.
    if (gl.ColorMask(colorWriteAll)) dirty |= dirtyColorWrite;
    gl.ClearColor(opaqueBlack);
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
    ReadPictureInto(displayWidth, displayHeight, bits, pitch);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &renderbuffer);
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
    if (desktopReadable) {
        // What the frame has drawn so far goes to the driver first: llvmpipe's threads rasterize
        // it while the display's pixels are read, instead of after, in the swap.
        MakeCurrent();
        glFlush();
        // Fullscreen, the display is this window's, wherever the window lies: its pixels are read.
        const bool read = fullscreen
                              ? CaptureWindow(window, width, height, surface->Bits(), surface->Pitch())
                              : CaptureDesktop(window, width, height, surface->Bits(), surface->Pitch());
        if (read) return D3D_OK;
        // From now on frames are kept, for the picture put together below.
        desktopReadable = false;
    }
    ComposeFrontBuffer(PictureRectOnDisplay(), width, height, surface->Bits(), surface->Pitch());
    return D3D_OK;
}

}  // namespace d3d8gl

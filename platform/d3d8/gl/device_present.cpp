// Clear, the scene brackets and Present: where the frame is drawn (straight into the window, or
// offscreen and stretched onto it) and how it reaches the screen.
#include <SDL.h>

#include "platform/d3d8/gl/device.h"
#include "platform/d3d8/gl/gl_check.h"

namespace d3d8gl {

bool GlDevice::ShowsWindowFramebufferDirectly(int windowWidth, int windowHeight) const {
    return windowFramebufferFits && windowWidth == static_cast<int>(parameters.BackBufferWidth) &&
           windowHeight == static_cast<int>(parameters.BackBufferHeight);
}

void GlDevice::ChooseDrawTarget(int windowWidth, int windowHeight) {
    drawDirect = ShowsWindowFramebufferDirectly(windowWidth, windowHeight);
    if (drawDirect || backBuffer.HasStorage()) return;
    // The window stopped fitting: the offscreen back buffer is needed again.
    if (!backBuffer.MakeStorage()) {
        // Without it the frame can only go into the window as it is.
        drawDirect = true;
        return;
    }
    ClearWholeTarget();
}

void GlDevice::ClearWholeTarget() {
    // Write masks opened here are put back by the next MakeCurrent.
    if (gl.ColorMask(colorWriteAll)) dirty |= dirtyColorWrite;
    if (gl.DepthMask(GL_TRUE)) dirty |= dirtyDepth;
    gl.ClearColor(opaqueBlack);
    gl.ClearDepth(1.0f);
    gl.ClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GlDevice::BindDrawTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, drawDirect ? 0 : backBuffer.DrawFramebuffer());
}

// Where the desktop can be read, GetFrontBuffer reads it, fullscreen too (the screen then shows
// this window's presented frame): no frame needs to be kept, and Present copies nothing.
bool GlDevice::KeepsLastFrame() const { return !desktopReadable; }

RECT GlDevice::PictureRectInWindow(int windowWidth, int windowHeight) const {
    RECT picture = {0, 0, windowWidth, windowHeight};
    if (!fullscreen) return picture;  // windowed: stretched over the whole client area
    // Fullscreen without the display mode: the picture as large as it fits, aspect kept, centred.
    const long long backWidth = parameters.BackBufferWidth;
    const long long backHeight = parameters.BackBufferHeight;
    long long width = windowWidth;
    long long height = windowWidth * backHeight / backWidth;
    if (height > windowHeight) {
        height = windowHeight;
        width = windowHeight * backWidth / backHeight;
    }
    picture.left = static_cast<LONG>((windowWidth - width) / 2);
    picture.top = static_cast<LONG>((windowHeight - height) / 2);
    picture.right = picture.left + static_cast<LONG>(width);
    picture.bottom = picture.top + static_cast<LONG>(height);
    return picture;
}

HRESULT GlDevice::BeginScene() {
    if (inScene) return D3DERR_INVALIDCALL;
    inScene = true;
    // A scene's first draw from the stream source sets everything up again.
    dirty |= dirtyVertices;
    return D3D_OK;
}

HRESULT GlDevice::EndScene() {
    if (!inScene) return D3DERR_INVALIDCALL;
    inScene = false;
    return D3D_OK;
}

HRESULT GlDevice::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                        DWORD stencil) {
    if ((flags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) == 0) return D3DERR_INVALIDCALL;
    if ((flags & D3DCLEAR_ZBUFFER) && depthFormat == nullptr) return D3DERR_INVALIDCALL;
    if ((flags & D3DCLEAR_STENCIL) && (depthFormat == nullptr || !depthFormat->hasStencil)) {
        return D3DERR_INVALIDCALL;
    }
    if (count > 0 && rects == nullptr) return D3DERR_INVALIDCALL;
    MakeCurrent();
    // Clear ignores the write masks of the render states: they are opened for it where they are
    // shut, and put back by the next MakeCurrent.
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        mask |= GL_COLOR_BUFFER_BIT;
        gl.ClearColor(color);
        if (gl.ColorMask(colorWriteAll)) dirty |= dirtyColorWrite;
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        mask |= GL_DEPTH_BUFFER_BIT;
        gl.ClearDepth(z < 0.0f ? 0.0f : (z > 1.0f ? 1.0f : z));
        if (gl.DepthMask(GL_TRUE)) dirty |= dirtyDepth;
        // A format without stencil leaves stencil bits that OpenGL may still have given the window
        // (a request for none is a minimum) to nobody: clearing them with the depth spares the
        // driver a depth-only clear of a packed depth-stencil buffer, a slow masked write under
        // llvmpipe. Their value is never read.
        if (!depthFormat->hasStencil) mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_STENCIL) {
        // The stencil write mask stays OpenGL's initial one, all bits: nothing here changes it.
        mask |= GL_STENCIL_BUFFER_BIT;
        gl.ClearStencil(static_cast<GLint>(stencil));
    }
    // Clear fills the viewport (intersected with each rectangle); rows counted from the top.
    const LONG backHeight = static_cast<LONG>(parameters.BackBufferHeight);
    const LONG left = static_cast<LONG>(viewport.X);
    const LONG top = static_cast<LONG>(viewport.Y);
    const LONG right = left + static_cast<LONG>(viewport.Width);
    const LONG bottom = top + static_cast<LONG>(viewport.Height);
    const DWORD areas = count > 0 ? count : 1;
    // A clear of the whole back buffer needs no scissor: switching it on and off would change
    // the rasteriser state of the next draw for nothing.
    const bool whole = count == 0 && left == 0 && top == 0 &&
                       right == static_cast<LONG>(parameters.BackBufferWidth) && bottom == backHeight;
    if (whole) {
        glClear(mask);
    } else {
        glEnable(GL_SCISSOR_TEST);
    }
    for (DWORD i = 0; i < areas && !whole; ++i) {
        D3DRECT area = {left, top, right, bottom};
        if (count > 0) {
            area.x1 = rects[i].x1 > left ? rects[i].x1 : left;
            area.y1 = rects[i].y1 > top ? rects[i].y1 : top;
            area.x2 = rects[i].x2 < right ? rects[i].x2 : right;
            area.y2 = rects[i].y2 < bottom ? rects[i].y2 : bottom;
            if (area.x1 >= area.x2 || area.y1 >= area.y2) continue;
        }
        glScissor(area.x1, backHeight - area.y2, area.x2 - area.x1, area.y2 - area.y1);
        glClear(mask);
    }
    if (!whole) glDisable(GL_SCISSOR_TEST);
    D3D8GL_CHECK();
    return D3D_OK;
}

HRESULT GlDevice::Present(const RECT*, const RECT*, HWND, const RGNDATA*) {
    MakeCurrent();
    const int backWidth = static_cast<int>(parameters.BackBufferWidth);
    const int backHeight = static_cast<int>(parameters.BackBufferHeight);
    // Blits honour the colour write mask: opened where the render state shuts it, put back by the
    // next MakeCurrent.
    if (gl.ColorMask(colorWriteAll)) dirty |= dirtyColorWrite;
    // Drawing straight into the window with no frame to keep leaves the framebuffer bound as it was.
    bool rebound = !drawDirect || KeepsLastFrame();
    const bool wasDirect = drawDirect;
    // The window's size changes only while the program handles its messages, never within a
    // Present: one look serves the stretch and the choice of the next frame's target.
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GL_GetDrawableSize(window, &windowWidth, &windowHeight);
    if (drawDirect) {
        if (KeepsLastFrame()) backBuffer.KeepLastFrame(0);
    } else {
        const GLuint picture = backBuffer.Resolve();
        const RECT target = PictureRectInWindow(windowWidth, windowHeight);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, picture);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        if (target.left > 0 || target.top > 0) {
            gl.ClearColor(opaqueBlack);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        const bool sameSize =
            target.right - target.left == backWidth && target.bottom - target.top == backHeight;
        // Window rows go bottom-up too: the target's top edge is windowHeight - top.
        glBlitFramebuffer(0, 0, backWidth, backHeight, target.left, windowHeight - target.bottom,
                          target.right, windowHeight - target.top, GL_COLOR_BUFFER_BIT,
                          sameSize ? GL_NEAREST : GL_LINEAR);
        if (KeepsLastFrame()) backBuffer.KeepLastFrame(picture);
    }
    D3D8GL_CHECK();
    SDL_GL_SwapWindow(window);
    // The window may have changed size since the last frame: draw the next one where it fits.
    ChooseDrawTarget(windowWidth, windowHeight);
    rebound = rebound || drawDirect != wasDirect;
    if (rebound) BindDrawTarget();
    // Where a failed allocation is learned as a lost context (ES), this is where the program hears
    // of it: the device is lost.
    return GlContextLost() ? D3DERR_DEVICELOST : D3D_OK;
}

}  // namespace d3d8gl

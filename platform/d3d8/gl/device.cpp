// The device's life: creation over the window's GL context, reference counting, teardown, and the
// factory methods of its resources.
#include "platform/d3d8/gl/device.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <new>

#include "platform/d3d8/gl/direct3d8.h"
#include "platform/d3d8/gl/display_mode.h"
#include "platform/d3d8/gl/fullscreen.h"
#include "platform/d3d8/gl/gl_check.h"
#include "platform/win32/bridge/host_bridge.h"
#include "platform/d3d8/gl/surface.h"
#include "platform/d3d8/gl/texture.h"
#include "platform/d3d8/gl/vertex_buffer.h"

namespace d3d8gl {

namespace {

// The device whose context is current on this (the program's only) thread.
GlDevice* currentDevice = nullptr;

// In bytes: 64 * 1024 = 65536. Initialize both allocates the streaming buffer with it and records
// it as streamingCapacity, so the two agree from the start.
constexpr GLsizeiptr firstStreamingCapacity = 64 * 1024;
constexpr UINT largestBackBufferSide = 32768;

}  // namespace

// Arguments are refused before anything is constructed, so a bad request leaves the window and
// display as they were. The result is written only on success; on failure the caller's pointer
// keeps its old value.
HRESULT GlDevice::Create(GlDirect3D8* direct3d, SDL_Window* window, const D3DPRESENT_PARAMETERS& parameters,
                         IDirect3DDevice8** result) {
    // A zero side is refused for windowed devices too, rather than replaced by the size of the
    // window.
    if (parameters.BackBufferWidth == 0 || parameters.BackBufferHeight == 0) return D3DERR_INVALIDCALL;
    // No adapter holds a side beyond 32768 pixels; larger sizes (a negative size from the program's
    // settings arrives here as a huge UINT) are refused before the display is touched.
    if (parameters.BackBufferWidth > largestBackBufferSide ||
        parameters.BackBufferHeight > largestBackBufferSide) {
        return D3DERR_NOTAVAILABLE;
    }
    // Zero passes here; the constructor stores it as one back buffer.
    if (parameters.BackBufferCount > 3) return D3DERR_INVALIDCALL;
    // The enumeration starts at 1, so a zeroed parameter structure fails this test.
    if (parameters.SwapEffect < D3DSWAPEFFECT_DISCARD || parameters.SwapEffect > D3DSWAPEFFECT_COPY_VSYNC) {
        return D3DERR_INVALIDCALL;
    }
    // 0 means no multisampling and 2..16 are counts to ask for; 1 is refused. A value too large
    // for int turns negative in the cast and is caught by the second test. Initialize later checks
    // whether OpenGL offers the count.
    const int sampleCount = static_cast<int>(parameters.MultiSampleType);
    if (sampleCount == 1 || sampleCount < 0 || sampleCount > 16) return D3DERR_INVALIDCALL;
    // Initialize dereferences colorFormat without a check, so an unknown format must stop here.
    if (BackBufferFormat(parameters.BackBufferFormat) == nullptr) return D3DERR_NOTAVAILABLE;
    // The depth format is looked at only when a depth buffer is asked for; otherwise whatever the
    // field holds is ignored.
    if (parameters.EnableAutoDepthStencil &&
        DepthStencilFormat(parameters.AutoDepthStencilFormat) == nullptr) {
        return D3DERR_NOTAVAILABLE;
    }
    auto* device = new (std::nothrow) GlDevice(direct3d, window, parameters);
    if (device == nullptr) return E_OUTOFMEMORY;
    HRESULT hr = device->Initialize();
    if (FAILED(hr)) {
        // The destructor undoes whatever part of Initialize was reached, including a fullscreen
        // switch, so no separate clean-up is needed here.
        device->Release();
        return hr;
    }
    *result = device;
    return D3D_OK;
}

// Touches neither OpenGL nor the window; whatever can fail is left to Initialize. The reference
// taken on direct3d is given back as the destructor's last step.
GlDevice::GlDevice(GlDirect3D8* direct3d, SDL_Window* window, const D3DPRESENT_PARAMETERS& parameters)
    : direct3d(direct3d), window(window), parameters(parameters) {
    direct3d->AddRef();
    colorFormat = BackBufferFormat(parameters.BackBufferFormat);
    depthFormat =
        parameters.EnableAutoDepthStencil ? DepthStencilFormat(parameters.AutoDepthStencilFormat) : nullptr;
    samples = static_cast<int>(parameters.MultiSampleType);
    fullscreen = !parameters.Windowed;
    // The constructor's const argument hides the member of the same name, hence the explicit this.
    if (this->parameters.BackBufferCount == 0) this->parameters.BackBufferCount = 1;
}

// Each early return leaves a half-built device behind: Create releases it, and the destructor
// skips what was not made yet.
HRESULT GlDevice::Initialize() {
    const int width = static_cast<int>(parameters.BackBufferWidth);
    const int height = static_cast<int>(parameters.BackBufferHeight);
    if (fullscreen) fullscreenState = EnterFullscreen(window, width, height);

    // SDL reads these attributes when it creates the context, so setting them later would have no
    // effect on it.
    SetDialectGlAttributes();
    context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        std::fprintf(stderr, "d3d8 (OpenGL): no %s context: %s\n", glEs ? "OpenGL ES 3.0" : "OpenGL 3.3 core",
                     SDL_GetError());
        return D3DERR_NOTAVAILABLE;
    }
    // SDL_GL_CreateContext has already changed the current context behind currentDevice's back.
    // Clearing it forces MakeCurrent to bind this context and record this device.
    currentDevice = nullptr;
    MakeCurrent();
    limits = QueryCurrentGlLimits();
    // The back buffer must fit every one of these limits, so the smallest decides: with 16384 for
    // renderbuffers but 8192 for the viewport width, a side of 10000 is refused.
    const int sizeLimit = std::min({limits.maxRenderbufferSize, limits.maxViewportWidth,
                                    limits.maxViewportHeight, limits.maxTextureSize});
    if (!limits.valid || width > sizeLimit || height > sizeLimit) return D3DERR_NOTAVAILABLE;
    if (!SupportsSampleCount(limits, samples)) return D3DERR_NOTAVAILABLE;
    HRESULT hr = backBuffer.Create(width, height, *colorFormat, depthFormat, samples);
    if (FAILED(hr)) return hr;

    // Drawing straight into the window needs the window's own pixel format to be the back buffer's.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The zeros matter: a query that fails leaves its variable alone, and zero bits then count as
    // a window that lacks the channel.
    GLint red = 0, green = 0, blue = 0, depthBits = 0, stencilBits = 0, sampleBuffers = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, windowColorBuffer,
                                          GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, &red);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, windowColorBuffer,
                                          GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE, &green);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, windowColorBuffer,
                                          GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, &blue);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                          &depthBits);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                          &stencilBits);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    // Asking for the size of a depth or stencil buffer the window lacks raises a GL error. Left
    // pending, it could make the check at the end of Initialize refuse a working device.
    DiscardGlErrors();
    // Colour sizes must match exactly, while depth may be deeper than asked. For a format with 24
    // depth bits and stencil, a window with 24 and 8 bits fits; one with 24 and 0 does not, and
    // drawing goes offscreen.
    windowFramebufferFits = parameters.BackBufferFormat == D3DFMT_X8R8G8B8 && samples == 0 && red == 8 &&
                            green == 8 && blue == 8 && sampleBuffers == 0 &&
                            (depthFormat == nullptr || (depthBits >= depthFormat->depthBits &&
                                                        (!depthFormat->hasStencil || stencilBits >= 8)));

    // Direct3D clips depth to 0..1, OpenGL by default to -1..1, where 0 would have to become -1
    // and 0.5 become 0. Without clip control the shading program is told to remap, so this must be
    // settled before program.Create.
    if (limits.clipControl) {
        glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    } else {
        shading.remapDepth = 1;
    }
    if (!program.Create(shading.remapDepth)) return D3DERR_NOTAVAILABLE;
    glGenVertexArrays(1, &gl.sourceArray.array);
    glGenVertexArrays(1, &gl.streamingArray.array);
    gl.BindVertexArray(gl.sourceArray.array);
    glGenBuffers(1, &streamingBuffer);
    gl.BindArrayBuffer(streamingBuffer);
    // The null pointer reserves the storage without uploading anything.
    glBufferData(GL_ARRAY_BUFFER, firstStreamingCapacity, nullptr, GL_STREAM_DRAW);
    streamingCapacity = firstStreamingCapacity;
    glFrontFace(GL_CW);  // Direct3D's front faces are clockwise on the screen.
    // Rows are packed without padding. Under OpenGL's default alignment of 4, a row of three
    // 16-bit pixels (6 bytes) would be taken as 8 and every later row would be shifted.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    // Fullscreen waits for the retrace when asked to; windowed presents never wait. A driver
    // without swap control (Xvfb) refuses either way, which changes nothing here.
    int interval = 0;
    if (fullscreen) {
        const UINT asked = parameters.FullScreen_PresentationInterval;
        // Any interval other than IMMEDIATE and TWO, the default among them, waits for one
        // retrace.
        interval = asked == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : (asked == D3DPRESENT_INTERVAL_TWO ? 2 : 1);
    }
    SDL_GL_SetSwapInterval(interval);
    desktopReadable = DesktopCaptureAvailable(window);

    SetDefaultStates();
    // Drawing straight into the window, the offscreen back buffer goes until the window stops
    // fitting; it was only made to prove that OpenGL can hold it, and untouched it costs no memory.
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GL_GetDrawableSize(window, &windowWidth, &windowHeight);
    drawDirect = ShowsWindowFramebufferDirectly(windowWidth, windowHeight);
    if (drawDirect) backBuffer.ReleaseStorage();
    // Both targets start black, as a new back buffer shows on most adapters.
    if (backBuffer.HasStorage()) {
        glBindFramebuffer(GL_FRAMEBUFFER, backBuffer.DrawFramebuffer());
        // Clears whichever framebuffer is bound, so each target is bound just before its clear.
        ClearWholeTarget();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ClearWholeTarget();
    BindDrawTarget();
    // The context is already current; this call sends the context state still marked dirty, so
    // that the error check below covers it too.
    MakeCurrent();
    if (!CheckGlErrors(__FILE__, __LINE__)) return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

// Also runs for a device whose Initialize failed: without a context the GL part is skipped, and
// names still zero are not deleted. The deletions need this device's own context current, so they
// come before it is detached and destroyed.
GlDevice::~GlDevice() {
    if (context != nullptr) {
        MakeCurrent();
        DeleteStateBlocks();
        ReleaseBindings();
        backBuffer.Destroy();
        program.Destroy();
        if (gl.sourceArray.array != 0) glDeleteVertexArrays(1, &gl.sourceArray.array);
        if (gl.streamingArray.array != 0) glDeleteVertexArrays(1, &gl.streamingArray.array);
        if (streamingBuffer != 0) glDeleteBuffers(1, &streamingBuffer);
        if (edgeIndexBuffer != 0) glDeleteBuffers(1, &edgeIndexBuffer);
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    }
    // Otherwise a later device allocated at the same address would pass for current in MakeCurrent
    // and never get its context bound.
    if (currentDevice == this) currentDevice = nullptr;
    if (fullscreen) LeaveFullscreen(window, fullscreenState);
    // Release the Direct3D object last: the device was made by it.
    direct3d->Release();
}

// Each slot is emptied before its Unbind, so whatever Unbind sets off finds no pointer to that
// binding left in the device. A texture bound to two stages is unbound twice, once per stage.
void GlDevice::ReleaseBindings() {
    for (GlTexture*& texture : textures) {
        if (texture != nullptr) {
            GlTexture* bound = texture;
            texture = nullptr;
            bound->Unbind();
        }
    }
    if (streamSource != nullptr) {
        GlVertexBuffer* bound = streamSource;
        streamSource = nullptr;
        bound->Unbind();
    }
}

void GlDevice::MakeCurrent() {
    if (currentDevice != this) {
        SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
        currentDevice = this;
    }
    // Queued draws go before the changed state: they were made under the state OpenGL still has,
    // and sending the new one first would draw them with settings the caller chose afterwards.
    if (queuedDraws != 0) SendQueuedDraws();
    if ((dirty & dirtyContextState) != 0) SendContextState();
}

HRESULT GlDevice::GetDirect3D(IDirect3D8** result) {
    if (result == nullptr) return D3DERR_INVALIDCALL;
    // The caller receives a reference of its own and must release it.
    direct3d->AddRef();
    *result = direct3d;
    return D3D_OK;
}

HRESULT GlDevice::GetDeviceCaps(D3DCAPS8* caps) {
    if (caps == nullptr) return D3DERR_INVALIDCALL;
    // Answered from the limits Initialize read, so no GL call is needed and queued draws stay
    // queued.
    FillDeviceCaps(limits, caps);
    return D3D_OK;
}

HRESULT GlDevice::GetDisplayMode(D3DDISPLAYMODE* mode) {
    if (mode == nullptr) return D3DERR_INVALIDCALL;
    if (!CurrentDisplayMode(window, mode)) return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT GlDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                D3DPOOL pool, IDirect3DTexture8** texture) {
    if (texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    // The result was set to null first, so a caller that ignores a refusal does not go on with a
    // stale pointer. The other two factory methods do the same.
    return GlTexture::Create(this, width, height, levels, usage, format, pool, texture);
}

// The static casts below check nothing themselves, so the null and GetType tests must come before
// them.
HRESULT GlDevice::UpdateTexture(IDirect3DBaseTexture8* sourceTexture,
                                IDirect3DBaseTexture8* destinationTexture) {
    if (sourceTexture == nullptr || destinationTexture == nullptr) return D3DERR_INVALIDCALL;
    if (sourceTexture->GetType() != D3DRTYPE_TEXTURE || destinationTexture->GetType() != D3DRTYPE_TEXTURE) {
        return D3DERR_INVALIDCALL;
    }
    // Both are this device's own: GetType said texture, and only GlTexture answers it here.
    auto* source = static_cast<GlTexture*>(static_cast<IDirect3DTexture8*>(sourceTexture));
    auto* destination = static_cast<GlTexture*>(static_cast<IDirect3DTexture8*>(destinationTexture));
    // A texture of another device belongs to another GL context, where its name may stand for a
    // different texture.
    if (!source->OwnedBy(this) || !destination->OwnedBy(this)) return D3DERR_INVALIDCALL;
    return source->UpdateInto(*destination);
}

HRESULT GlDevice::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                     IDirect3DVertexBuffer8** vertexBuffer) {
    if (vertexBuffer == nullptr) return D3DERR_INVALIDCALL;
    *vertexBuffer = nullptr;
    return GlVertexBuffer::Create(this, length, usage, fvf, pool, vertexBuffer);
}

// Takes no usage or pool, because Direct3D 8 keeps image surfaces in system memory.
HRESULT GlDevice::CreateImageSurface(UINT width, UINT height, D3DFORMAT format, IDirect3DSurface8** surface) {
    if (surface == nullptr) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    return GlSurface::Create(this, width, height, format, surface);
}

}  // namespace d3d8gl

/*
 * Answers a Direct3D 8 program's questions about the one adapter and opens devices on it.
 * Direct3DCreate8 makes the object, and its constructor starts SDL's video, which the destructor
 * gives back. The queries reject bad arguments with D3DERR_INVALIDCALL before they look anything
 * up; D3DERR_NOTAVAILABLE means the question was sound but the answer is no. Format answers come
 * from the format lookups, multisample and capability answers from the probed OpenGL limits.
 * CreateDevice checks its arguments, finds the SDL window and leaves the rest to GlDevice::Create.
 */
#include "platform/d3d8/gl/direct3d8.h"

#include <SDL.h>

#include <cstring>

#include "platform/d3d8/gl/device.h"
#include "platform/d3d8/gl/display_mode.h"
#include "platform/d3d8/gl/conversions.h"
#include "platform/win32/bridge/host_bridge.h"

IDirect3D8* WINAPI Direct3DCreate8(UINT sdkVersion) {
    if (sdkVersion != D3D_SDK_VERSION) return nullptr;
    return new d3d8gl::GlDirect3D8();
}

namespace d3d8gl {

// When StartHostVideo fails, the && skips SDL_InitSubSystem, so videoStarted stays false and the
// destructor has nothing to give back.
GlDirect3D8::GlDirect3D8() {
    // SDL counts its video users; without a display the object still exists and reports the
    // missing display through GetAdapterDisplayMode. The stand-in starts SDL first, so that its
    // choice of driver and its signal handling hold from the first SDL call on.
    videoStarted = win32::StartHostVideo() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

GlDirect3D8::~GlDirect3D8() {
    // Quits only what the constructor began: SDL counts inits of a subsystem, and a quit without
    // its init would take video away from another user.
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Three monitors still count as 1, since the queries accept only D3DADAPTER_DEFAULT. SDL's
// negative error result counts as 0.
UINT GlDirect3D8::GetAdapterCount() { return videoStarted && SDL_GetNumVideoDisplays() > 0 ? 1 : 0; }

HRESULT GlDirect3D8::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) {
    if (mode == nullptr || adapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
    if (!DesktopDisplayMode(mode)) return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT GlDirect3D8::CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                                       DWORD usage, D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) {
    if (adapter != D3DADAPTER_DEFAULT || deviceType != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
    // The adapter format must be one a back buffer can have, even when the question is about a
    // texture.
    if (BackBufferFormat(adapterFormat) == nullptr) return D3DERR_NOTAVAILABLE;
    // Tested before the render target flag, so a request with both flags is answered as
    // depth-stencil. Both usages are granted to plain surfaces only, never to textures.
    if (usage & D3DUSAGE_DEPTHSTENCIL) {
        return resourceType == D3DRTYPE_SURFACE && DepthStencilFormat(checkFormat) != nullptr
                   ? D3D_OK
                   : D3DERR_NOTAVAILABLE;
    }
    if (usage & D3DUSAGE_RENDERTARGET) {
        return resourceType == D3DRTYPE_SURFACE && BackBufferFormat(checkFormat) != nullptr
                   ? D3D_OK
                   : D3DERR_NOTAVAILABLE;
    }
    // Reached with neither flag set; other usage bits do not change the answer.
    switch (resourceType) {
        case D3DRTYPE_TEXTURE:
            return TextureFormat(checkFormat) != nullptr ? D3D_OK : D3DERR_NOTAVAILABLE;
        case D3DRTYPE_SURFACE:
            return ImageSurfaceBytesPerPixel(checkFormat) != 0 ? D3D_OK : D3DERR_NOTAVAILABLE;
        default:
            return D3DERR_NOTAVAILABLE;
    }
}

HRESULT GlDirect3D8::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT surfaceFormat,
                                                BOOL, D3DMULTISAMPLE_TYPE multiSampleType) {
    if (adapter != D3DADAPTER_DEFAULT || deviceType != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
    // Colour and depth formats are both accepted, because either kind of surface can be
    // multisampled.
    if (BackBufferFormat(surfaceFormat) == nullptr && DepthStencilFormat(surfaceFormat) == nullptr) {
        return D3DERR_NOTAVAILABLE;
    }
    // Answered before the probe, so that no multisampling is available even when the limits are
    // not valid.
    if (multiSampleType == D3DMULTISAMPLE_NONE) return D3D_OK;
    const GlLimits& limits = ProbedGlLimits();
    // The enum's value is the sample count itself: D3DMULTISAMPLE_4_SAMPLES is 4.
    if (!limits.valid || !SupportsSampleCount(limits, static_cast<int>(multiSampleType))) {
        return D3DERR_NOTAVAILABLE;
    }
    return D3D_OK;
}

HRESULT GlDirect3D8::GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS8* caps) {
    if (caps == nullptr || adapter != D3DADAPTER_DEFAULT || deviceType != D3DDEVTYPE_HAL) {
        return D3DERR_INVALIDCALL;
    }
    const GlLimits& limits = ProbedGlLimits();
    // On this path the caller's structure is left untouched.
    if (!limits.valid) return D3DERR_NOTAVAILABLE;
    FillDeviceCaps(limits, caps);
    return D3D_OK;
}

HRESULT GlDirect3D8::CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviorFlags,
                                  D3DPRESENT_PARAMETERS* presentationParameters,
                                  IDirect3DDevice8** returnedDeviceInterface) {
    // Checked alone and first, since the next line writes through it; every later failure here
    // then leaves the caller a null device.
    if (returnedDeviceInterface == nullptr) return D3DERR_INVALIDCALL;
    *returnedDeviceInterface = nullptr;
    if (presentationParameters == nullptr || adapter != D3DADAPTER_DEFAULT || deviceType != D3DDEVTYPE_HAL) {
        return D3DERR_INVALIDCALL;
    }
    const DWORD processing =
        behaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                         D3DCREATE_MIXED_VERTEXPROCESSING);
    // Exactly one of the three flags must be set. Software (0x20) with hardware (0x40) gives 0x60,
    // which matches none and is refused, as is 0. Flags outside the mask are not judged here.
    if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_HARDWARE_VERTEXPROCESSING && processing != D3DCREATE_MIXED_VERTEXPROCESSING) {
        return D3DERR_INVALIDCALL;
    }
    // The presentation parameters' window wins; the focus window serves only when that is null.
    HWND deviceWindow = presentationParameters->hDeviceWindow != nullptr
                            ? presentationParameters->hDeviceWindow
                            : focusWindow;
    SDL_Window* window = HostWindowFromHwnd(deviceWindow);
    if (window == nullptr) return D3DERR_INVALIDCALL;
    return GlDevice::Create(this, window, *presentationParameters, returnedDeviceInterface);
}

void FillDeviceCaps(const GlLimits& limits, D3DCAPS8* caps) {
    // Fields not set below stay 0, which tells the caller that the capability is absent.
    std::memset(caps, 0, sizeof *caps);
    caps->DeviceType = D3DDEVTYPE_HAL;
    caps->AdapterOrdinal = D3DADAPTER_DEFAULT;
    caps->PresentationIntervals = D3DPRESENT_INTERVAL_CAPS;
    // Every comparison and every blend factor of Direct3D 8.
    constexpr DWORD allComparisons = D3DPCMPCAPS_NEVER | D3DPCMPCAPS_LESS | D3DPCMPCAPS_EQUAL |
                                     D3DPCMPCAPS_LESSEQUAL | D3DPCMPCAPS_GREATER | D3DPCMPCAPS_NOTEQUAL |
                                     D3DPCMPCAPS_GREATEREQUAL | D3DPCMPCAPS_ALWAYS;
    constexpr DWORD allBlendFactors =
        D3DPBLENDCAPS_ZERO | D3DPBLENDCAPS_ONE | D3DPBLENDCAPS_SRCCOLOR | D3DPBLENDCAPS_INVSRCCOLOR |
        D3DPBLENDCAPS_SRCALPHA | D3DPBLENDCAPS_INVSRCALPHA | D3DPBLENDCAPS_DESTALPHA |
        D3DPBLENDCAPS_INVDESTALPHA | D3DPBLENDCAPS_DESTCOLOR | D3DPBLENDCAPS_INVDESTCOLOR |
        D3DPBLENDCAPS_SRCALPHASAT | D3DPBLENDCAPS_BOTHSRCALPHA | D3DPBLENDCAPS_BOTHINVSRCALPHA;
    caps->ZCmpCaps = allComparisons;
    caps->AlphaCmpCaps = allComparisons;
    caps->SrcBlendCaps = allBlendFactors;
    caps->DestBlendCaps = allBlendFactors;
    // D3DPTEXTURECAPS_POW2 is left out, which tells callers that sizes need not be powers of two.
    caps->TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_MIPMAP;
    caps->TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                              D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR |
                              D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
    caps->TextureAddressCaps =
        D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP | D3DPTADDRESSCAPS_BORDER;
    caps->MaxTextureWidth = static_cast<DWORD>(limits.maxTextureSize);
    caps->MaxTextureHeight = static_cast<DWORD>(limits.maxTextureSize);
    caps->MaxTextureRepeat = 8192;
    // With a limit of 4096, a 4096x1 texture is within the reported ratio.
    caps->MaxTextureAspectRatio = static_cast<DWORD>(limits.maxTextureSize);
    // A value of 1 means no anisotropic filtering, in keeping with the filter flags above.
    caps->MaxAnisotropy = 1;
    caps->MaxVertexW = 1e10f;
    caps->MaxTextureBlendStages = 1;
    caps->MaxSimultaneousTextures = 1;
    caps->MaxPrimitiveCount = largestPrimitiveCount;
    caps->MaxVertexIndex = largestVertexIndex;
    caps->MaxStreams = 1;
    caps->MaxStreamStride = 255;
}

}  // namespace d3d8gl

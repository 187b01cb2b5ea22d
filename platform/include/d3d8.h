// The Direct3D 8 interfaces this program and the stand-in's utility library call.
//
// Methods carry their Direct3D 8 names and argument shapes; only the methods that are used are
// declared. Two implementations exist: the OpenGL device (platform/d3d8/gl) for the program and a
// recording fake (platform/d3d8/fake) for tests. Both define Direct3DCreate8.
#ifndef LUMAVETH_D3D8_H
#define LUMAVETH_D3D8_H

#include <unknwn.h>
#include <d3d8caps.h>
#include <d3d8types.h>

struct IDirect3D8;
struct IDirect3DDevice8;
struct IDirect3DResource8;
struct IDirect3DBaseTexture8;
struct IDirect3DTexture8;
struct IDirect3DVertexBuffer8;
struct IDirect3DSurface8;

typedef IDirect3D8* LPDIRECT3D8;
typedef IDirect3DDevice8* LPDIRECT3DDEVICE8;
typedef IDirect3DBaseTexture8* LPDIRECT3DBASETEXTURE8;
typedef IDirect3DTexture8* LPDIRECT3DTEXTURE8;
typedef IDirect3DVertexBuffer8* LPDIRECT3DVERTEXBUFFER8;
typedef IDirect3DSurface8* LPDIRECT3DSURFACE8;

IDirect3D8* WINAPI Direct3DCreate8(UINT sdkVersion);

struct IDirect3D8 : IUnknown {
    STDMETHOD_(UINT, GetAdapterCount)() PURE;
    STDMETHOD(GetAdapterDisplayMode)(UINT adapter, D3DDISPLAYMODE* mode) PURE;
    STDMETHOD(CheckDeviceFormat)(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat, DWORD usage,
                                 D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) PURE;
    STDMETHOD(CheckDeviceMultiSampleType)(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT surfaceFormat,
                                          BOOL windowed, D3DMULTISAMPLE_TYPE multiSampleType) PURE;
    STDMETHOD(GetDeviceCaps)(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS8* caps) PURE;
    STDMETHOD(CreateDevice)(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviorFlags,
                            D3DPRESENT_PARAMETERS* presentationParameters,
                            IDirect3DDevice8** returnedDeviceInterface) PURE;
};

struct IDirect3DDevice8 : IUnknown {
    STDMETHOD(GetDirect3D)(IDirect3D8** direct3d) PURE;
    STDMETHOD(GetDeviceCaps)(D3DCAPS8* caps) PURE;
    STDMETHOD(GetDisplayMode)(D3DDISPLAYMODE* mode) PURE;
    STDMETHOD(Present)(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                       const void* dirtyRegion) PURE;
    STDMETHOD(CreateTexture)(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                             IDirect3DTexture8** texture) PURE;
    STDMETHOD(CreateVertexBuffer)(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                  IDirect3DVertexBuffer8** vertexBuffer) PURE;
    STDMETHOD(CreateImageSurface)(UINT width, UINT height, D3DFORMAT format, IDirect3DSurface8** surface) PURE;
    STDMETHOD(GetFrontBuffer)(IDirect3DSurface8* destSurface) PURE;
    STDMETHOD(BeginScene)() PURE;
    STDMETHOD(EndScene)() PURE;
    STDMETHOD(Clear)(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) PURE;
    STDMETHOD(SetTransform)(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) PURE;
    STDMETHOD(GetTransform)(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) PURE;
    STDMETHOD(SetViewport)(const D3DVIEWPORT8* viewport) PURE;
    STDMETHOD(GetViewport)(D3DVIEWPORT8* viewport) PURE;
    STDMETHOD(SetRenderState)(D3DRENDERSTATETYPE state, DWORD value) PURE;
    STDMETHOD(GetRenderState)(D3DRENDERSTATETYPE state, DWORD* value) PURE;
    STDMETHOD(GetTexture)(DWORD stage, IDirect3DBaseTexture8** texture) PURE;
    STDMETHOD(SetTexture)(DWORD stage, IDirect3DBaseTexture8* texture) PURE;
    STDMETHOD(GetTextureStageState)(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) PURE;
    STDMETHOD(SetTextureStageState)(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) PURE;
    STDMETHOD(DrawPrimitive)(D3DPRIMITIVETYPE primitiveType, UINT startVertex, UINT primitiveCount) PURE;
    STDMETHOD(DrawPrimitiveUP)(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount,
                               const void* vertexStreamZeroData, UINT vertexStreamZeroStride) PURE;
    STDMETHOD(SetVertexShader)(DWORD handle) PURE;
    STDMETHOD(GetVertexShader)(DWORD* handle) PURE;
    STDMETHOD(SetStreamSource)(UINT streamNumber, IDirect3DVertexBuffer8* streamData, UINT stride) PURE;
    STDMETHOD(GetStreamSource)(UINT streamNumber, IDirect3DVertexBuffer8** streamData, UINT* stride) PURE;
};

struct IDirect3DResource8 : IUnknown {
    STDMETHOD(GetDevice)(IDirect3DDevice8** device) PURE;
    STDMETHOD_(D3DRESOURCETYPE, GetType)() PURE;
};

struct IDirect3DBaseTexture8 : IDirect3DResource8 {
    STDMETHOD_(DWORD, GetLevelCount)() PURE;
};

struct IDirect3DTexture8 : IDirect3DBaseTexture8 {
    STDMETHOD(GetLevelDesc)(UINT level, D3DSURFACE_DESC* desc) PURE;
    STDMETHOD(LockRect)(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) PURE;
    STDMETHOD(UnlockRect)(UINT level) PURE;
};

struct IDirect3DVertexBuffer8 : IDirect3DResource8 {
    STDMETHOD(Lock)(UINT offsetToLock, UINT sizeToLock, BYTE** data, DWORD flags) PURE;
    STDMETHOD(Unlock)() PURE;
    STDMETHOD(GetDesc)(D3DVERTEXBUFFER_DESC* desc) PURE;
};

struct IDirect3DSurface8 : IUnknown {
    STDMETHOD(GetDevice)(IDirect3DDevice8** device) PURE;
    STDMETHOD(GetDesc)(D3DSURFACE_DESC* desc) PURE;
    STDMETHOD(LockRect)(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) PURE;
    STDMETHOD(UnlockRect)() PURE;
};

#endif

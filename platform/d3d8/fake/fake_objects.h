// The fake objects behind the Direct3D 8 interfaces. Internal to platform/d3d8/fake.
#ifndef LUMAVETH_PLATFORM_D3D8_FAKE_FAKE_OBJECTS_H
#define LUMAVETH_PLATFORM_D3D8_FAKE_FAKE_OBJECTS_H

#include "fake_state.h"

#include <array>
#include <map>
#include <vector>

namespace fake {

class FakeDirect3D final : public IDirect3D8, public ObjectBase {
public:
    FakeDirect3D() : ObjectBase(Kind::Direct3D) {}
    IUnknown* Interface() override { return static_cast<IDirect3D8*>(this); }
    STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;
    STDMETHOD_(UINT, GetAdapterCount)() override;
    STDMETHOD(GetAdapterDisplayMode)(UINT adapter, D3DDISPLAYMODE* mode) override;
    STDMETHOD(CheckDeviceFormat)
    (UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat, DWORD usage, D3DRESOURCETYPE resourceType,
     D3DFORMAT checkFormat) override;
    STDMETHOD(CheckDeviceMultiSampleType)
    (UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT surfaceFormat, BOOL windowed,
     D3DMULTISAMPLE_TYPE multiSampleType) override;
    STDMETHOD(GetDeviceCaps)(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS8* caps) override;
    STDMETHOD(CreateDevice)
    (UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviorFlags,
     D3DPRESENT_PARAMETERS* presentationParameters, IDirect3DDevice8** returnedDeviceInterface) override;
};

inline constexpr int stageCount = 8;

class FakeDevice final : public IDirect3DDevice8, public ObjectBase {
public:
    FakeDevice(FakeDirect3D* creator, const D3DPRESENT_PARAMETERS& parameters);
    IUnknown* Interface() override { return static_cast<IDirect3DDevice8*>(this); }
    STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;
    STDMETHOD(GetDirect3D)(IDirect3D8** direct3d) override;
    STDMETHOD(GetDeviceCaps)(D3DCAPS8* caps) override;
    STDMETHOD(GetDisplayMode)(D3DDISPLAYMODE* mode) override;
    STDMETHOD(Present)
    (const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride, const void* dirtyRegion) override;
    STDMETHOD(CreateTexture)
    (UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
     IDirect3DTexture8** texture) override;
    STDMETHOD(CreateVertexBuffer)
    (UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer8** vertexBuffer) override;
    STDMETHOD(CreateImageSurface)
    (UINT width, UINT height, D3DFORMAT format, IDirect3DSurface8** surface) override;
    STDMETHOD(GetFrontBuffer)(IDirect3DSurface8* destSurface) override;
    STDMETHOD(BeginScene)() override;
    STDMETHOD(EndScene)() override;
    STDMETHOD(Clear)
    (DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
    STDMETHOD(SetTransform)(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    STDMETHOD(GetTransform)(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    STDMETHOD(SetViewport)(const D3DVIEWPORT8* viewport) override;
    STDMETHOD(GetViewport)(D3DVIEWPORT8* viewport) override;
    STDMETHOD(SetRenderState)(D3DRENDERSTATETYPE state, DWORD value) override;
    STDMETHOD(GetRenderState)(D3DRENDERSTATETYPE state, DWORD* value) override;
    STDMETHOD(GetTexture)(DWORD stage, IDirect3DBaseTexture8** texture) override;
    STDMETHOD(SetTexture)(DWORD stage, IDirect3DBaseTexture8* texture) override;
    STDMETHOD(GetTextureStageState)(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
    STDMETHOD(SetTextureStageState)(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    STDMETHOD(DrawPrimitive)(D3DPRIMITIVETYPE primitiveType, UINT startVertex, UINT primitiveCount) override;
    STDMETHOD(DrawPrimitiveUP)
    (D3DPRIMITIVETYPE primitiveType, UINT primitiveCount, const void* vertexStreamZeroData,
     UINT vertexStreamZeroStride) override;
    STDMETHOD(SetVertexShader)(DWORD handle) override;
    STDMETHOD(GetVertexShader)(DWORD* handle) override;
    STDMETHOD(SetStreamSource)(UINT streamNumber, IDirect3DVertexBuffer8* streamData, UINT stride) override;
    STDMETHOD(GetStreamSource)(UINT streamNumber, IDirect3DVertexBuffer8** streamData, UINT* stride) override;

private:
    bool InScene(const char* call);

    FakeDirect3D* creator;
    D3DPRESENT_PARAMETERS parameters;
    bool inScene = false;
    std::map<DWORD, DWORD> renderStates;
    std::array<std::map<DWORD, DWORD>, stageCount> stageStates;
    std::array<IDirect3DBaseTexture8*, stageCount> textures{};
    std::map<DWORD, D3DMATRIX> transforms;
    D3DVIEWPORT8 viewport{};
    DWORD vertexShader = 0;
    IDirect3DVertexBuffer8* streamData = nullptr;
    UINT streamStride = 0;
};

// Pixel memory of one texture level or surface.
struct PixelLevel {
    UINT width = 0;
    UINT height = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    INT pitch = 0;
    std::vector<BYTE> bytes;
    bool locked = false;
};
PixelLevel MakeLevel(UINT width, UINT height, D3DFORMAT format);
LevelContents ContentsOf(const PixelLevel& level);

class FakeTexture final : public IDirect3DTexture8, public ObjectBase {
public:
    FakeTexture(IDirect3DDevice8* owner, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                D3DPOOL pool);
    IUnknown* Interface() override { return static_cast<IDirect3DTexture8*>(this); }
    STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;
    STDMETHOD(GetDevice)(IDirect3DDevice8** device) override;
    STDMETHOD_(D3DRESOURCETYPE, GetType)() override;
    STDMETHOD_(DWORD, GetLevelCount)() override;
    STDMETHOD(GetLevelDesc)(UINT level, D3DSURFACE_DESC* desc) override;
    STDMETHOD(LockRect)(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) override;
    STDMETHOD(UnlockRect)(UINT level) override;

    std::vector<PixelLevel> levels;

private:
    IDirect3DDevice8* owner;
    DWORD usage;
    D3DPOOL pool;
};

class FakeVertexBuffer final : public IDirect3DVertexBuffer8, public ObjectBase {
public:
    FakeVertexBuffer(IDirect3DDevice8* owner, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);
    IUnknown* Interface() override { return static_cast<IDirect3DVertexBuffer8*>(this); }
    STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;
    STDMETHOD(GetDevice)(IDirect3DDevice8** device) override;
    STDMETHOD_(D3DRESOURCETYPE, GetType)() override;
    STDMETHOD(Lock)(UINT offsetToLock, UINT sizeToLock, BYTE** data, DWORD flags) override;
    STDMETHOD(Unlock)() override;
    STDMETHOD(GetDesc)(D3DVERTEXBUFFER_DESC* desc) override;

    std::vector<BYTE> bytes;

private:
    IDirect3DDevice8* owner;
    DWORD usage;
    DWORD fvf;
    D3DPOOL pool;
    bool locked = false;
};

class FakeSurface final : public IDirect3DSurface8, public ObjectBase {
public:
    FakeSurface(IDirect3DDevice8* owner, UINT width, UINT height, D3DFORMAT format);
    IUnknown* Interface() override { return static_cast<IDirect3DSurface8*>(this); }
    STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;
    STDMETHOD(GetDevice)(IDirect3DDevice8** device) override;
    STDMETHOD(GetDesc)(D3DSURFACE_DESC* desc) override;
    STDMETHOD(LockRect)(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) override;
    STDMETHOD(UnlockRect)() override;

    PixelLevel pixels;

private:
    IDirect3DDevice8* owner;
};

// Locks part of a level: checks the state, marks it locked and fills lockedRect.
HRESULT LockLevel(PixelLevel& level, D3DLOCKED_RECT* lockedRect, const RECT* rect, const char* call);
HRESULT UnlockLevel(PixelLevel& level, const char* call);

}  // namespace fake

#endif

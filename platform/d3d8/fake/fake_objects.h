// The fake objects behind the Direct3D 8 interfaces. Internal to platform/d3d8/fake.
#ifndef LUMAVETH_PLATFORM_D3D8_FAKE_FAKE_OBJECTS_H
#define LUMAVETH_PLATFORM_D3D8_FAKE_FAKE_OBJECTS_H

#include "platform/d3d8/fake/fake_state.h"

#include <array>
#include <map>
#include <vector>

namespace fake {

// A fake object exposing interface I: COM identity and counting over ObjectBase.
template <typename I>
class FakeObject : public com::Object<I, ObjectBase> {
public:
    using com::Object<I, ObjectBase>::Object;
    IUnknown* Interface() override { return static_cast<I*>(this); }
};

// Keeps no data members of its own, so nothing set on one instance can differ from another except
// what ObjectBase counts.
class FakeDirect3D final : public FakeObject<IDirect3D8> {
public:
    // Passes a kind but no device, as this object comes before any device and has none to keep
    // alive.
    FakeDirect3D() : FakeObject(Kind::Direct3D) {}
    // The interface methods are pure virtual, so each one needs an override before the class can
    // be instantiated. The override keyword makes the compiler reject a signature that differs
    // from d3d8.h.
    STDMETHOD(RegisterSoftwareDevice)(void* initializeFunction) override;
    STDMETHOD_(UINT, GetAdapterCount)() override;
    STDMETHOD(GetAdapterIdentifier)(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* identifier) override;
    STDMETHOD_(UINT, GetAdapterModeCount)(UINT adapter) override;
    STDMETHOD(EnumAdapterModes)(UINT adapter, UINT mode, D3DDISPLAYMODE* displayMode) override;
    STDMETHOD(CheckDeviceType)
    (UINT adapter, D3DDEVTYPE checkType, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
     BOOL windowed) override;
    STDMETHOD(CheckDepthStencilMatch)
    (UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat, D3DFORMAT renderTargetFormat,
     D3DFORMAT depthStencilFormat) override;
    STDMETHOD_(HMONITOR, GetAdapterMonitor)(UINT adapter) override;
    STDMETHOD(GetAdapterDisplayMode)(UINT adapter, D3DDISPLAYMODE* mode) override;
    STDMETHOD(CheckDeviceFormat)
    (UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat, DWORD usage, D3DRESOURCETYPE resourceType,
     D3DFORMAT checkFormat) override;
    STDMETHOD(CheckDeviceMultiSampleType)
    (UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT surfaceFormat, BOOL windowed,
     D3DMULTISAMPLE_TYPE multiSampleType) override;
    STDMETHOD(GetDeviceCaps)(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS8* caps) override;
    // The new device leaves through the last parameter, while the HRESULT tells whether there is
    // one. The presentation parameters are not const, because Direct3D may write the values it
    // chose back into them.
    STDMETHOD(CreateDevice)
    (UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviorFlags,
     D3DPRESENT_PARAMETERS* presentationParameters, IDirect3DDevice8** returnedDeviceInterface) override;
};

// Stands for the whole device state in plain members: maps for states addressed by number, arrays
// for what is kept per texture stage, and single fields for the rest. The methods down to
// GetStreamSource are the working set; the long second group is there to complete the interface.
class FakeDevice final : public FakeObject<IDirect3DDevice8> {
public:
    // The parameters come in by const reference and are kept as a member by value, so the device
    // does not depend on the caller's structure staying alive.
    FakeDevice(FakeDirect3D* creator, const D3DPRESENT_PARAMETERS& parameters);
    STDMETHOD(GetDirect3D)(IDirect3D8** direct3d) override;
    STDMETHOD(GetDeviceCaps)(D3DCAPS8* caps) override;
    STDMETHOD(GetDisplayMode)(D3DDISPLAYMODE* mode) override;
    STDMETHOD(Present)
    (const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
     const RGNDATA* dirtyRegion) override;
    STDMETHOD(CreateTexture)
    (UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
     IDirect3DTexture8** texture) override;
    STDMETHOD(CreateVertexBuffer)
    (UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer8** vertexBuffer) override;
    STDMETHOD(CreateImageSurface)
    (UINT width, UINT height, D3DFORMAT format, IDirect3DSurface8** surface) override;
    STDMETHOD(UpdateTexture)
    (IDirect3DBaseTexture8* sourceTexture, IDirect3DBaseTexture8* destinationTexture) override;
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
    // The vertices are read from the caller's memory, which must hold the vertex count times the
    // stride. VerticesFor gives that count: two triangles in a list are 6 vertices, so with a
    // stride of 20 the data is 120 bytes long.
    STDMETHOD(DrawPrimitiveUP)
    (D3DPRIMITIVETYPE primitiveType, UINT primitiveCount, const void* vertexStreamZeroData,
     UINT vertexStreamZeroStride) override;
    STDMETHOD(SetVertexShader)(DWORD handle) override;
    STDMETHOD(GetVertexShader)(DWORD* handle) override;
    STDMETHOD(SetStreamSource)(UINT streamNumber, IDirect3DVertexBuffer8* streamData, UINT stride) override;
    STDMETHOD(GetStreamSource)(UINT streamNumber, IDirect3DVertexBuffer8** streamData, UINT* stride) override;

    // fake_device_uncalled.cpp: the calls neither the program nor D3DX makes, recorded, refused.
    STDMETHOD(TestCooperativeLevel)() override;
    STDMETHOD_(UINT, GetAvailableTextureMem)() override;
    STDMETHOD(ResourceManagerDiscardBytes)(DWORD bytes) override;
    STDMETHOD(GetCreationParameters)(D3DDEVICE_CREATION_PARAMETERS* parameters) override;
    STDMETHOD(SetCursorProperties)(UINT xHotSpot, UINT yHotSpot, IDirect3DSurface8* cursorBitmap) override;
    // Returns nothing, so unlike its neighbours it has no result through which a refusal could
    // reach the caller; the log is the only trace.
    STDMETHOD_(void, SetCursorPosition)(UINT xScreenSpace, UINT yScreenSpace, DWORD flags) override;
    STDMETHOD_(BOOL, ShowCursor)(BOOL show) override;
    STDMETHOD(CreateAdditionalSwapChain)
    (D3DPRESENT_PARAMETERS* presentationParameters, IDirect3DSwapChain8** swapChain) override;
    STDMETHOD(Reset)(D3DPRESENT_PARAMETERS* presentationParameters) override;
    STDMETHOD(GetBackBuffer)(UINT backBuffer, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** result) override;
    STDMETHOD(GetRasterStatus)(D3DRASTER_STATUS* rasterStatus) override;
    STDMETHOD_(void, SetGammaRamp)(DWORD flags, const D3DGAMMARAMP* ramp) override;
    STDMETHOD_(void, GetGammaRamp)(D3DGAMMARAMP* ramp) override;
    STDMETHOD(CreateVolumeTexture)
    (UINT width, UINT height, UINT depth, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
     IDirect3DVolumeTexture8** texture) override;
    STDMETHOD(CreateCubeTexture)
    (UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
     IDirect3DCubeTexture8** texture) override;
    STDMETHOD(CreateIndexBuffer)
    (UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DIndexBuffer8** indexBuffer) override;
    STDMETHOD(CreateRenderTarget)
    (UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample, BOOL lockable,
     IDirect3DSurface8** surface) override;
    STDMETHOD(CreateDepthStencilSurface)
    (UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
     IDirect3DSurface8** surface) override;
    STDMETHOD(CopyRects)
    (IDirect3DSurface8* sourceSurface, const RECT* sourceRects, UINT rectCount,
     IDirect3DSurface8* destinationSurface, const POINT* destPoints) override;
    STDMETHOD(SetRenderTarget)(IDirect3DSurface8* renderTarget, IDirect3DSurface8* newZStencil) override;
    STDMETHOD(GetRenderTarget)(IDirect3DSurface8** renderTarget) override;
    STDMETHOD(GetDepthStencilSurface)(IDirect3DSurface8** zStencilSurface) override;
    STDMETHOD(MultiplyTransform)(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    STDMETHOD(SetMaterial)(const D3DMATERIAL8* material) override;
    STDMETHOD(GetMaterial)(D3DMATERIAL8* material) override;
    STDMETHOD(SetLight)(DWORD index, const D3DLIGHT8* light) override;
    STDMETHOD(GetLight)(DWORD index, D3DLIGHT8* light) override;
    STDMETHOD(LightEnable)(DWORD index, BOOL enable) override;
    STDMETHOD(GetLightEnable)(DWORD index, BOOL* enable) override;
    STDMETHOD(SetClipPlane)(DWORD index, const float* plane) override;
    STDMETHOD(GetClipPlane)(DWORD index, float* plane) override;
    STDMETHOD(BeginStateBlock)() override;
    STDMETHOD(EndStateBlock)(DWORD* token) override;
    STDMETHOD(ApplyStateBlock)(DWORD token) override;
    STDMETHOD(CaptureStateBlock)(DWORD token) override;
    STDMETHOD(DeleteStateBlock)(DWORD token) override;
    STDMETHOD(CreateStateBlock)(D3DSTATEBLOCKTYPE type, DWORD* token) override;
    STDMETHOD(SetClipStatus)(const D3DCLIPSTATUS8* clipStatus) override;
    STDMETHOD(GetClipStatus)(D3DCLIPSTATUS8* clipStatus) override;
    STDMETHOD(ValidateDevice)(DWORD* passes) override;
    STDMETHOD(GetInfo)(DWORD devInfoId, void* devInfoStruct, DWORD devInfoStructSize) override;
    STDMETHOD(SetPaletteEntries)(UINT paletteNumber, const PALETTEENTRY* entries) override;
    STDMETHOD(GetPaletteEntries)(UINT paletteNumber, PALETTEENTRY* entries) override;
    STDMETHOD(SetCurrentTexturePalette)(UINT paletteNumber) override;
    STDMETHOD(GetCurrentTexturePalette)(UINT* paletteNumber) override;
    STDMETHOD(DrawIndexedPrimitive)
    (D3DPRIMITIVETYPE primitiveType, UINT minIndex, UINT vertexCount, UINT startIndex,
     UINT primitiveCount) override;
    STDMETHOD(DrawIndexedPrimitiveUP)
    (D3DPRIMITIVETYPE primitiveType, UINT minVertexIndex, UINT vertexIndices, UINT primitiveCount,
     const void* indexData, D3DFORMAT indexDataFormat, const void* vertexStreamZeroData,
     UINT vertexStreamZeroStride) override;
    STDMETHOD(ProcessVertices)
    (UINT sourceStartIndex, UINT destIndex, UINT vertexCount, IDirect3DVertexBuffer8* destBuffer,
     DWORD flags) override;
    STDMETHOD(CreateVertexShader)
    (const DWORD* declaration, const DWORD* function, DWORD* handle, DWORD usage) override;
    STDMETHOD(DeleteVertexShader)(DWORD handle) override;
    STDMETHOD(SetVertexShaderConstant)
    (DWORD firstRegister, const void* constantData, DWORD constantCount) override;
    STDMETHOD(GetVertexShaderConstant)(DWORD firstRegister, void* constantData, DWORD constantCount) override;
    STDMETHOD(GetVertexShaderDeclaration)(DWORD handle, void* data, DWORD* sizeOfData) override;
    STDMETHOD(GetVertexShaderFunction)(DWORD handle, void* data, DWORD* sizeOfData) override;
    STDMETHOD(SetIndices)(IDirect3DIndexBuffer8* indexData, UINT baseVertexIndex) override;
    STDMETHOD(GetIndices)(IDirect3DIndexBuffer8** indexData, UINT* baseVertexIndex) override;
    STDMETHOD(CreatePixelShader)(const DWORD* function, DWORD* handle) override;
    STDMETHOD(SetPixelShader)(DWORD handle) override;
    STDMETHOD(GetPixelShader)(DWORD* handle) override;
    STDMETHOD(DeletePixelShader)(DWORD handle) override;
    STDMETHOD(SetPixelShaderConstant)
    (DWORD firstRegister, const void* constantData, DWORD constantCount) override;
    STDMETHOD(GetPixelShaderConstant)(DWORD firstRegister, void* constantData, DWORD constantCount) override;
    STDMETHOD(GetPixelShaderFunction)(DWORD handle, void* data, DWORD* sizeOfData) override;
    STDMETHOD(DrawRectPatch)(UINT handle, const float* segmentCounts, const D3DRECTPATCH_INFO* info) override;
    STDMETHOD(DrawTriPatch)(UINT handle, const float* segmentCounts, const D3DTRIPATCH_INFO* info) override;
    STDMETHOD(DeletePatch)(UINT handle) override;

private:
    // Takes the name of the calling method, so one check can serve several calls and still tell
    // them apart.
    bool InScene(const char* call);

    // A raw pointer, which takes no reference by itself.
    FakeDirect3D* creator;
    D3DPRESENT_PARAMETERS parameters;
    // A new device is outside a scene until BeginScene.
    bool inScene = false;
    // Keyed by the state's number, because the numbers have gaps. Reading with operator[] would
    // add a 0 for a state not set yet; use find where the difference matters.
    std::map<DWORD, DWORD> renderStates;
    // One map for each stage. std::array does not check its index, so a stage from a caller has to
    // be compared with stageCount first.
    std::array<std::map<DWORD, DWORD>, stageCount> stageStates;
    // The braces make the stages start with null, which stands for no texture. The pointers are
    // plain, so binding and unbinding have to do any counting explicitly.
    std::array<IDirect3DBaseTexture8*, stageCount> textures{};
    // A map again, since the keys lie far apart: D3DTS_VIEW is 2 and D3DTS_WORLD is 256.
    std::map<DWORD, D3DMATRIX> transforms;
    // Zeroed, so a width and height of 0 mean that nothing has filled it in yet.
    D3DVIEWPORT8 viewport{};
    // In Direct3D 8 this number is either a vertex format code or the handle of a created shader;
    // 0 is the starting value.
    DWORD vertexShader = 0;
    // There is room for one source, kept without its stream number. Like the textures it is a
    // plain pointer that counts nothing itself.
    IDirect3DVertexBuffer8* streamData = nullptr;
    // Bytes from one vertex to the next in streamData; the two belong together and have to change
    // together.
    UINT streamStride = 0;
};

// Pixel memory of one texture level or surface.
struct PixelLevel {
    // Size in pixels. A default level is 0 by 0, has no bytes and is unlocked.
    UINT width = 0;
    UINT height = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    // Bytes from the start of one row to the next, signed as in D3DLOCKED_RECT. Step through rows
    // with it and not with the width: PitchFor rounds up and may add padding.
    INT pitch = 0;
    // A lock hands out a pointer to pixel memory, so the vector must keep its size while the level
    // is locked; growing it could move the storage and leave that pointer dangling.
    std::vector<BYTE> bytes;
    // One flag for the whole level: it cannot count nested locks or remember which rectangle was
    // locked.
    bool locked = false;
};
// Needs no device, so the same helper suits a texture's list of levels and a surface's single one.
PixelLevel MakeLevel(UINT width, UINT height, D3DFORMAT format);
LevelContents ContentsOf(const PixelLevel& level);

// GetDevice and the private data of a resource, recorded; private data is refused.
template <typename I>
class FakeResource : public FakeObject<I> {
public:
    // The device goes to two places. ObjectBase raises its count, which keeps it alive for as long
    // as the resource is, without an AddRef in the log. The member here keeps the full type,
    // because ObjectBase knows the device only as another ObjectBase.
    FakeResource(Kind kind, FakeDevice* owner) : FakeObject<I>(kind, owner), owner(owner) {}
    // The call is recorded before any argument is checked, so a refused call shows in the log as
    // well and counts towards planned failures.
    STDMETHOD(GetDevice)(IDirect3DDevice8** device) override {
        Outcome outcome = Record(this, "GetDevice", Args());
        // This check has to come before the pointer is cleared, since clearing writes through it.
        if (!device) return D3DERR_INVALIDCALL;
        *device = nullptr;
        // A planned failure returns only after the result was set to null, so the caller cannot
        // mistake an old pointer for a device.
        if (outcome.Failed()) return outcome.hr;
        // The caller gets a reference of its own and has to release it, as COM requires for a
        // returned interface.
        owner->AddRef();
        *device = owner;
        return D3D_OK;
    }
    // The identifier is logged as the fixed word guid, so the text does not depend on its value:
    // 16 bytes with flags 0 read as SetPrivateData(guid,16,0).
    STDMETHOD(SetPrivateData)(REFGUID, const void*, DWORD sizeOfData, DWORD flags) override {
        Outcome outcome = Record(this, "SetPrivateData", Args("guid", Num(sizeOfData), Num(flags)));
        // A failure planned by the test comes first, so that a test can choose the code; otherwise
        // the refusal is an invalid call.
        return outcome.Failed() ? outcome.hr : D3DERR_INVALIDCALL;
    }
    // Neither the buffer nor the size is touched, so the caller must not read them after this
    // call.
    STDMETHOD(GetPrivateData)(REFGUID, void*, DWORD*) override {
        Outcome outcome = Record(this, "GetPrivateData", "guid");
        // As SetPrivateData stores nothing, no identifier can be found.
        return outcome.Failed() ? outcome.hr : D3DERR_NOTFOUND;
    }
    STDMETHOD(FreePrivateData)(REFGUID) override {
        Outcome outcome = Record(this, "FreePrivateData", "guid");
        return outcome.Failed() ? outcome.hr : D3DERR_NOTFOUND;
    }

protected:
    // The object behind it remains in memory even after its last release, because releasing only
    // counts; the registry gives it up in Reset().
    FakeDevice* owner;
};

// The calls of IDirect3DResource8 proper, recorded: priorities stay 0, PreLoad does nothing.
template <typename I>
class FakeResource8 : public FakeResource<I> {
public:
    using FakeResource<I>::FakeResource;
    // Direct3D returns the previous priority here. The new one is logged and not kept, so the
    // previous one is still 0.
    STDMETHOD_(DWORD, SetPriority)(DWORD priority) override {
        // The outcome is dropped, since a DWORD result has no room for an error. A failure planned
        // for this name is used up without effect.
        Record(this, "SetPriority", Num(priority));
        return 0;
    }
    STDMETHOD_(DWORD, GetPriority)() override {
        Record(this, "GetPriority", Args());
        return 0;
    }
    STDMETHOD_(void, PreLoad)() override { Record(this, "PreLoad", Args()); }
};

// Holds the pixels of the levels and the creation values that its description needs. Both LockRect
// here and the one of FakeSurface work on a PixelLevel, so the locking rules can live in
// LockLevel.
class FakeTexture final : public FakeResource8<IDirect3DTexture8> {
public:
    FakeTexture(FakeDevice* owner, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                D3DPOOL pool);
    STDMETHOD_(D3DRESOURCETYPE, GetType)() override;
    STDMETHOD_(DWORD, SetLOD)(DWORD lod) override;
    STDMETHOD_(DWORD, GetLOD)() override;
    STDMETHOD_(DWORD, GetLevelCount)() override;
    STDMETHOD(GetLevelDesc)(UINT level, D3DSURFACE_DESC* desc) override;
    STDMETHOD(GetSurfaceLevel)(UINT level, IDirect3DSurface8** surface) override;
    // The level comes from the caller and has to be below levels.size() before it is used as an
    // index. Each level has its own locked flag, so one can be locked while another is.
    STDMETHOD(LockRect)(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) override;
    STDMETHOD(UnlockRect)(UINT level) override;
    STDMETHOD(AddDirtyRect)(const RECT* dirtyRect) override;

    // Compares addresses only and counts nothing. It lets a device tell its own textures from
    // those of another device, which Direct3D does not allow to be mixed.
    bool OwnedBy(const FakeDevice* device) const { return owner == device; }
    // UpdateTexture in Direct3D 8 copies from system memory to the default pool, so code outside
    // the class needs to know where a texture lives.
    D3DPOOL Pool() const { return pool; }

    // Level 0 is the largest, as in Direct3D. Adding levels later could move the elements and with
    // them any reference to a PixelLevel.
    std::vector<PixelLevel> levels;

private:
    // Usage and pool are creation values; there is no setter for them.
    DWORD usage;
    D3DPOOL pool;
};

// The same idea as the texture with a flat run of bytes instead of pixel levels, so it has its own
// locked flag and does not use LockLevel.
class FakeVertexBuffer final : public FakeResource8<IDirect3DVertexBuffer8> {
public:
    FakeVertexBuffer(FakeDevice* owner, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);
    STDMETHOD_(D3DRESOURCETYPE, GetType)() override;
    STDMETHOD(Lock)(UINT offsetToLock, UINT sizeToLock, BYTE** data, DWORD flags) override;
    STDMETHOD(Unlock)() override;
    STDMETHOD(GetDesc)(D3DVERTEXBUFFER_DESC* desc) override;

    // Public, unlike the description below, so vertex data can be reached without going through
    // Lock and leaving a call in the log.
    std::vector<BYTE> bytes;

private:
    DWORD usage;
    // The vertex format given at creation, separate from the one the device draws with.
    DWORD fvf;
    D3DPOOL pool;
    // Covers the whole buffer, whichever part was asked for.
    bool locked = false;
};

// Derives from FakeResource and not from FakeResource8, because in Direct3D 8 a surface is not an
// IDirect3DResource8: it has no priorities and no PreLoad, so those overrides would not compile.
class FakeSurface final : public FakeResource<IDirect3DSurface8> {
public:
    // Takes no usage or pool, so a description has to get those from somewhere other than the
    // constructor's arguments.
    FakeSurface(FakeDevice* owner, UINT width, UINT height, D3DFORMAT format);
    STDMETHOD(GetContainer)(REFIID riid, void** container) override;
    STDMETHOD(GetDesc)(D3DSURFACE_DESC* desc) override;
    STDMETHOD(LockRect)(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) override;
    STDMETHOD(UnlockRect)() override;

    // A single level, public so that its contents can be read or filled without a recorded lock.
    PixelLevel pixels;
};

// Locks part of a level: checks the state, marks it locked and fills lockedRect.
HRESULT LockLevel(PixelLevel& level, D3DLOCKED_RECT* lockedRect, const RECT* rect, const char* call);
// The counterpart of LockLevel; it must be given the same level, as the locked flag is kept there.
HRESULT UnlockLevel(PixelLevel& level, const char* call);

}  // namespace fake

#endif

// The Direct3D 8 interfaces, whole and in their COM method order.
//
// Two implementations exist: the OpenGL device (platform/d3d8/gl) for the program and a recording
// fake (platform/d3d8/fake) for tests. Both define Direct3DCreate8 and every method below; the
// methods nothing here calls answer D3DERR_INVALIDCALL (or 0). The cube and volume textures, index
// buffers and additional swap chains are named for the device's signatures only.
#ifndef LUMAVETH_D3D8_H
#define LUMAVETH_D3D8_H

#include <unknwn.h>
#include <d3d8caps.h>
#include <d3d8types.h>

// Declares Direct3D 8 as abstract classes: Direct3DCreate8 gives an IDirect3D8, its CreateDevice
// gives an IDirect3DDevice8, and the device creates the textures, buffers and surfaces that it
// then binds and draws with. Every interface derives from IUnknown, so lifetime runs on reference
// counts. An implementing class must override each pure method, inherited ones included, before it
// can be instantiated. Declaration order sets the virtual table order, so callers and
// implementations must be built against the same order.
struct IDirect3D8;
struct IDirect3DDevice8;
struct IDirect3DResource8;
struct IDirect3DBaseTexture8;
struct IDirect3DTexture8;
struct IDirect3DVolumeTexture8;
struct IDirect3DCubeTexture8;
struct IDirect3DVertexBuffer8;
struct IDirect3DIndexBuffer8;
struct IDirect3DSurface8;
struct IDirect3DSwapChain8;

// {1DD9E8DA-1C77-4D40-B0CF-98FEFDFF9512}
inline constexpr IID IID_IDirect3D8 = {
    0x1dd9e8da, 0x1c77, 0x4d40, {0xb0, 0xcf, 0x98, 0xfe, 0xfd, 0xff, 0x95, 0x12}};
// {7385E5DF-8FE8-41D5-86B6-D7B48547B6CF}
inline constexpr IID IID_IDirect3DDevice8 = {
    0x7385e5df, 0x8fe8, 0x41d5, {0x86, 0xb6, 0xd7, 0xb4, 0x85, 0x47, 0xb6, 0xcf}};
// {1B36BB7B-09B7-410A-B445-7D1430D7B33F}
inline constexpr IID IID_IDirect3DResource8 = {
    0x1b36bb7b, 0x09b7, 0x410a, {0xb4, 0x45, 0x7d, 0x14, 0x30, 0xd7, 0xb3, 0x3f}};
// {B4211CFA-51B9-4A9F-AB78-DB99B2BB678E}
inline constexpr IID IID_IDirect3DBaseTexture8 = {
    0xb4211cfa, 0x51b9, 0x4a9f, {0xab, 0x78, 0xdb, 0x99, 0xb2, 0xbb, 0x67, 0x8e}};
// {E4CDD575-2866-4F01-B12E-7EECE1EC9358}
inline constexpr IID IID_IDirect3DTexture8 = {
    0xe4cdd575, 0x2866, 0x4f01, {0xb1, 0x2e, 0x7e, 0xec, 0xe1, 0xec, 0x93, 0x58}};
// {8AEEEAC7-05F9-44D4-B591-000B0DF1CB95}
inline constexpr IID IID_IDirect3DVertexBuffer8 = {
    0x8aeeeac7, 0x05f9, 0x44d4, {0xb5, 0x91, 0x00, 0x0b, 0x0d, 0xf1, 0xcb, 0x95}};
// {B96EEBCA-B326-4EA5-882F-2FF5BAE021DD}
inline constexpr IID IID_IDirect3DSurface8 = {
    0xb96eebca, 0xb326, 0x4ea5, {0x88, 0x2f, 0x2f, 0xf5, 0xba, 0xe0, 0x21, 0xdd}};

// The result is a bare pointer, not an HRESULT, so failure can only show as null.
IDirect3D8* WINAPI Direct3DCreate8(UINT sdkVersion);

// The three IUnknown methods occupy the first virtual slots, so RegisterSoftwareDevice is the
// fourth. These calls need no device; they serve to choose the arguments for CreateDevice.
struct IDirect3D8 : IUnknown {
    STDMETHOD(RegisterSoftwareDevice)(void* initializeFunction) PURE;
    STDMETHOD_(UINT, GetAdapterCount)() PURE;
    STDMETHOD(GetAdapterIdentifier)(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* identifier) PURE;
    // Bounds the mode argument of EnumAdapterModes: a count of 3 allows modes 0, 1 and 2.
    STDMETHOD_(UINT, GetAdapterModeCount)(UINT adapter) PURE;
    STDMETHOD(EnumAdapterModes)(UINT adapter, UINT mode, D3DDISPLAYMODE* displayMode) PURE;
    STDMETHOD(GetAdapterDisplayMode)(UINT adapter, D3DDISPLAYMODE* mode) PURE;
    STDMETHOD(CheckDeviceType)
    (UINT adapter, D3DDEVTYPE checkType, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
     BOOL windowed) PURE;
    // The answer is the HRESULT itself: success means the format can be used for that resource
    // type and usage under the given adapter format.
    STDMETHOD(CheckDeviceFormat)
    (UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat, DWORD usage, D3DRESOURCETYPE resourceType,
     D3DFORMAT checkFormat) PURE;
    STDMETHOD(CheckDeviceMultiSampleType)
    (UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT surfaceFormat, BOOL windowed,
     D3DMULTISAMPLE_TYPE multiSampleType) PURE;
    // Two formats that each pass CheckDeviceFormat may still not work together, which is why the
    // pair has its own query.
    STDMETHOD(CheckDepthStencilMatch)
    (UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat, D3DFORMAT renderTargetFormat,
     D3DFORMAT depthStencilFormat) PURE;
    STDMETHOD(GetDeviceCaps)(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS8* caps) PURE;
    STDMETHOD_(HMONITOR, GetAdapterMonitor)(UINT adapter) PURE;
    // The parameters are not const because Direct3D may write back values it chose, such as a back
    // buffer size passed as zero. Do not assume they are unchanged afterwards.
    STDMETHOD(CreateDevice)
    (UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviorFlags,
     D3DPRESENT_PARAMETERS* presentationParameters, IDirect3DDevice8** returnedDeviceInterface) PURE;
};

// The device is a state machine: transforms, render states, textures and streams stay set until
// changed, and a draw call uses whatever is current.
struct IDirect3DDevice8 : IUnknown {
    // Distinguishes a lost device that cannot be restored yet from one that is ready for Reset, so
    // a render loop asks here before resetting.
    STDMETHOD(TestCooperativeLevel)() PURE;
    STDMETHOD_(UINT, GetAvailableTextureMem)() PURE;
    STDMETHOD(ResourceManagerDiscardBytes)(DWORD bytes) PURE;
    // By COM convention, an interface returned through a pointer argument carries a new reference
    // that the caller must release. This applies to the other getters here too.
    STDMETHOD(GetDirect3D)(IDirect3D8** direct3d) PURE;
    STDMETHOD(GetDeviceCaps)(D3DCAPS8* caps) PURE;
    STDMETHOD(GetDisplayMode)(D3DDISPLAYMODE* mode) PURE;
    STDMETHOD(GetCreationParameters)(D3DDEVICE_CREATION_PARAMETERS* parameters) PURE;
    STDMETHOD(SetCursorProperties)(UINT xHotSpot, UINT yHotSpot, IDirect3DSurface8* cursorBitmap) PURE;
    STDMETHOD_(void, SetCursorPosition)(UINT xScreenSpace, UINT yScreenSpace, DWORD flags) PURE;
    // Returns the previous visibility, not an HRESULT. TRUE is 1 and FALSE is 0, so SUCCEEDED
    // would accept both.
    STDMETHOD_(BOOL, ShowCursor)(BOOL show) PURE;
    STDMETHOD(CreateAdditionalSwapChain)
    (D3DPRESENT_PARAMETERS* presentationParameters, IDirect3DSwapChain8** swapChain) PURE;
    // Resources in the default pool must be released first or the call fails. Device state returns
    // to defaults, so the caller has to set it again.
    STDMETHOD(Reset)(D3DPRESENT_PARAMETERS* presentationParameters) PURE;
    // Null for all four arguments presents the whole back buffer to the device's own window.
    STDMETHOD(Present)
    (const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride, const RGNDATA* dirtyRegion) PURE;
    STDMETHOD(GetBackBuffer)(UINT backBuffer, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** result) PURE;
    STDMETHOD(GetRasterStatus)(D3DRASTER_STATUS* rasterStatus) PURE;
    STDMETHOD_(void, SetGammaRamp)(DWORD flags, const D3DGAMMARAMP* ramp) PURE;
    STDMETHOD_(void, GetGammaRamp)(D3DGAMMARAMP* ramp) PURE;
    // Zero levels asks for the full mipmap chain: 256 x 128 then gets 9 levels, as the larger side
    // halves from 256 down to 1.
    STDMETHOD(CreateTexture)
    (UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
     IDirect3DTexture8** texture) PURE;
    STDMETHOD(CreateVolumeTexture)
    (UINT width, UINT height, UINT depth, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
     IDirect3DVolumeTexture8** texture) PURE;
    STDMETHOD(CreateCubeTexture)
    (UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
     IDirect3DCubeTexture8** texture) PURE;
    // The length is in bytes, not vertices: 4 vertices of 24 bytes need 96.
    STDMETHOD(CreateVertexBuffer)
    (UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer8** vertexBuffer) PURE;
    // Also in bytes: 6 indices of 16 bits need 12.
    STDMETHOD(CreateIndexBuffer)
    (UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DIndexBuffer8** indexBuffer) PURE;
    STDMETHOD(CreateRenderTarget)
    (UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample, BOOL lockable,
     IDirect3DSurface8** surface) PURE;
    STDMETHOD(CreateDepthStencilSurface)
    (UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
     IDirect3DSurface8** surface) PURE;
    // Takes no pool argument because an image surface lives in system memory.
    STDMETHOD(CreateImageSurface)
    (UINT width, UINT height, D3DFORMAT format, IDirect3DSurface8** surface) PURE;
    // Copies without stretching or converting, so both surfaces need the same format. Each
    // destination point pairs with the source rectangle at the same position in its array.
    STDMETHOD(CopyRects)
    (IDirect3DSurface8* sourceSurface, const RECT* sourceRects, UINT rectCount,
     IDirect3DSurface8* destinationSurface, const POINT* destPoints) PURE;
    STDMETHOD(UpdateTexture)
    (IDirect3DBaseTexture8* sourceTexture, IDirect3DBaseTexture8* destinationTexture) PURE;
    // Takes a surface rather than a pointer to one: the screen is copied into memory the caller
    // has already created, and no new reference is returned.
    STDMETHOD(GetFrontBuffer)(IDirect3DSurface8* destSurface) PURE;
    // The two nulls differ: a null render target keeps the current one, while a null depth surface
    // leaves the device without a depth buffer.
    STDMETHOD(SetRenderTarget)(IDirect3DSurface8* renderTarget, IDirect3DSurface8* newZStencil) PURE;
    STDMETHOD(GetRenderTarget)(IDirect3DSurface8** renderTarget) PURE;
    STDMETHOD(GetDepthStencilSurface)(IDirect3DSurface8** zStencilSurface) PURE;
    // Drawing belongs between BeginScene and EndScene. The pairs must match and cannot be nested.
    STDMETHOD(BeginScene)() PURE;
    STDMETHOD(EndScene)() PURE;
    // A count of zero with null rectangles clears the whole viewport. The flags choose which of
    // colour, depth and stencil are written; the other values are ignored.
    STDMETHOD(Clear)
    (DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) PURE;
    STDMETHOD(SetTransform)(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) PURE;
    STDMETHOD(GetTransform)(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) PURE;
    STDMETHOD(MultiplyTransform)(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) PURE;
    STDMETHOD(SetViewport)(const D3DVIEWPORT8* viewport) PURE;
    STDMETHOD(GetViewport)(D3DVIEWPORT8* viewport) PURE;
    STDMETHOD(SetMaterial)(const D3DMATERIAL8* material) PURE;
    STDMETHOD(GetMaterial)(D3DMATERIAL8* material) PURE;
    // Storing a light does not switch it on; LightEnable does that separately.
    STDMETHOD(SetLight)(DWORD index, const D3DLIGHT8* light) PURE;
    STDMETHOD(GetLight)(DWORD index, D3DLIGHT8* light) PURE;
    STDMETHOD(LightEnable)(DWORD index, BOOL enable) PURE;
    STDMETHOD(GetLightEnable)(DWORD index, BOOL* enable) PURE;
    // Reads four floats, the plane's coefficients. No length is passed, so a shorter array would
    // be read past its end.
    STDMETHOD(SetClipPlane)(DWORD index, const float* plane) PURE;
    STDMETHOD(GetClipPlane)(DWORD index, float* plane) PURE;
    // Float-valued states travel as their bit pattern, not as a converted number: 1.0f is passed
    // as 0x3F800000, whereas a plain cast would pass 1.
    STDMETHOD(SetRenderState)(D3DRENDERSTATETYPE state, DWORD value) PURE;
    STDMETHOD(GetRenderState)(D3DRENDERSTATETYPE state, DWORD* value) PURE;
    // Until EndStateBlock, supported state calls are recorded into the block instead of changing
    // the device. The token returned there must be freed with DeleteStateBlock.
    STDMETHOD(BeginStateBlock)() PURE;
    STDMETHOD(EndStateBlock)(DWORD* token) PURE;
    STDMETHOD(ApplyStateBlock)(DWORD token) PURE;
    STDMETHOD(CaptureStateBlock)(DWORD token) PURE;
    STDMETHOD(DeleteStateBlock)(DWORD token) PURE;
    STDMETHOD(CreateStateBlock)(D3DSTATEBLOCKTYPE type, DWORD* token) PURE;
    STDMETHOD(SetClipStatus)(const D3DCLIPSTATUS8* clipStatus) PURE;
    STDMETHOD(GetClipStatus)(D3DCLIPSTATUS8* clipStatus) PURE;
    STDMETHOD(GetTexture)(DWORD stage, IDirect3DBaseTexture8** texture) PURE;
    // The device holds a reference to a bound texture, so releasing one's own pointer does not
    // destroy it while it is set. Null unbinds the stage.
    STDMETHOD(SetTexture)(DWORD stage, IDirect3DBaseTexture8* texture) PURE;
    STDMETHOD(GetTextureStageState)(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) PURE;
    STDMETHOD(SetTextureStageState)(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) PURE;
    STDMETHOD(ValidateDevice)(DWORD* passes) PURE;
    STDMETHOD(GetInfo)(DWORD devInfoId, void* devInfoStruct, DWORD devInfoStructSize) PURE;
    // A palette is 256 entries; the array must be that long because no count is passed.
    STDMETHOD(SetPaletteEntries)(UINT paletteNumber, const PALETTEENTRY* entries) PURE;
    STDMETHOD(GetPaletteEntries)(UINT paletteNumber, PALETTEENTRY* entries) PURE;
    STDMETHOD(SetCurrentTexturePalette)(UINT paletteNumber) PURE;
    STDMETHOD(GetCurrentTexturePalette)(UINT* paletteNumber) PURE;
    // Counts primitives, not vertices: 2 triangles read 6 vertices as a list but 4 as a strip.
    STDMETHOD(DrawPrimitive)(D3DPRIMITIVETYPE primitiveType, UINT startVertex, UINT primitiveCount) PURE;
    // There is no base vertex argument; the offset given to SetIndices is used.
    STDMETHOD(DrawIndexedPrimitive)
    (D3DPRIMITIVETYPE primitiveType, UINT minIndex, UINT vertexCount, UINT startIndex,
     UINT primitiveCount) PURE;
    // Vertices come straight from the caller's memory. The call leaves stream 0 unset, so
    // SetStreamSource is needed again before a buffered draw.
    STDMETHOD(DrawPrimitiveUP)
    (D3DPRIMITIVETYPE primitiveType, UINT primitiveCount, const void* vertexStreamZeroData,
     UINT vertexStreamZeroStride) PURE;
    // Clears the current index buffer as well as stream 0.
    STDMETHOD(DrawIndexedPrimitiveUP)
    (D3DPRIMITIVETYPE primitiveType, UINT minVertexIndex, UINT vertexIndices, UINT primitiveCount,
     const void* indexData, D3DFORMAT indexDataFormat, const void* vertexStreamZeroData,
     UINT vertexStreamZeroStride) PURE;
    STDMETHOD(ProcessVertices)
    (UINT sourceStartIndex, UINT destIndex, UINT vertexCount, IDirect3DVertexBuffer8* destBuffer,
     DWORD flags) PURE;
    STDMETHOD(CreateVertexShader)
    (const DWORD* declaration, const DWORD* function, DWORD* handle, DWORD usage) PURE;
    // One argument serves two purposes: either a fixed-function vertex format code or a handle
    // from CreateVertexShader.
    STDMETHOD(SetVertexShader)(DWORD handle) PURE;
    STDMETHOD(GetVertexShader)(DWORD* handle) PURE;
    STDMETHOD(DeleteVertexShader)(DWORD handle) PURE;
    // The count is in registers of four floats, so a count of 2 reads 32 bytes.
    STDMETHOD(SetVertexShaderConstant)
    (DWORD firstRegister, const void* constantData, DWORD constantCount) PURE;
    STDMETHOD(GetVertexShaderConstant)(DWORD firstRegister, void* constantData, DWORD constantCount) PURE;
    // With null data, sizeOfData receives the size needed, so callers ask once for the size and
    // again for the contents.
    STDMETHOD(GetVertexShaderDeclaration)(DWORD handle, void* data, DWORD* sizeOfData) PURE;
    STDMETHOD(GetVertexShaderFunction)(DWORD handle, void* data, DWORD* sizeOfData) PURE;
    STDMETHOD(SetStreamSource)(UINT streamNumber, IDirect3DVertexBuffer8* streamData, UINT stride) PURE;
    STDMETHOD(GetStreamSource)(UINT streamNumber, IDirect3DVertexBuffer8** streamData, UINT* stride) PURE;
    // The base is added to each index while drawing: index 5 with base 100 fetches vertex 105.
    STDMETHOD(SetIndices)(IDirect3DIndexBuffer8* indexData, UINT baseVertexIndex) PURE;
    STDMETHOD(GetIndices)(IDirect3DIndexBuffer8** indexData, UINT* baseVertexIndex) PURE;
    STDMETHOD(CreatePixelShader)(const DWORD* function, DWORD* handle) PURE;
    // Handle 0 returns to the fixed-function texture stages.
    STDMETHOD(SetPixelShader)(DWORD handle) PURE;
    STDMETHOD(GetPixelShader)(DWORD* handle) PURE;
    STDMETHOD(DeletePixelShader)(DWORD handle) PURE;
    STDMETHOD(SetPixelShaderConstant)
    (DWORD firstRegister, const void* constantData, DWORD constantCount) PURE;
    STDMETHOD(GetPixelShaderConstant)(DWORD firstRegister, void* constantData, DWORD constantCount) PURE;
    STDMETHOD(GetPixelShaderFunction)(DWORD handle, void* data, DWORD* sizeOfData) PURE;
    STDMETHOD(DrawRectPatch)(UINT handle, const float* segmentCounts, const D3DRECTPATCH_INFO* info) PURE;
    STDMETHOD(DrawTriPatch)(UINT handle, const float* segmentCounts, const D3DTRIPATCH_INFO* info) PURE;
    STDMETHOD(DeletePatch)(UINT handle) PURE;
};

// Base of textures and vertex buffers. Surfaces derive from IUnknown instead, so they cannot be
// passed as resources.
struct IDirect3DResource8 : IUnknown {
    STDMETHOD(GetDevice)(IDirect3DDevice8** device) PURE;
    STDMETHOD(SetPrivateData)(REFGUID guid, const void* data, DWORD sizeOfData, DWORD flags) PURE;
    STDMETHOD(GetPrivateData)(REFGUID guid, void* data, DWORD* sizeOfData) PURE;
    STDMETHOD(FreePrivateData)(REFGUID guid) PURE;
    // Returns the previous priority rather than a status.
    STDMETHOD_(DWORD, SetPriority)(DWORD priority) PURE;
    STDMETHOD_(DWORD, GetPriority)() PURE;
    STDMETHOD_(void, PreLoad)() PURE;
    STDMETHOD_(D3DRESOURCETYPE, GetType)() PURE;
};

struct IDirect3DBaseTexture8 : IDirect3DResource8 {
    STDMETHOD_(DWORD, SetLOD)(DWORD lod) PURE;
    STDMETHOD_(DWORD, GetLOD)() PURE;
    STDMETHOD_(DWORD, GetLevelCount)() PURE;
};

struct IDirect3DTexture8 : IDirect3DBaseTexture8 {
    // The level must be below GetLevelCount; level 0 is the largest.
    STDMETHOD(GetLevelDesc)(UINT level, D3DSURFACE_DESC* desc) PURE;
    STDMETHOD(GetSurfaceLevel)(UINT level, IDirect3DSurface8** surface) PURE;
    // Rows must be stepped by the returned pitch, which can exceed width times texel size. A null
    // rectangle locks the whole level, and each lock needs an UnlockRect for the same level.
    STDMETHOD(LockRect)(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) PURE;
    STDMETHOD(UnlockRect)(UINT level) PURE;
    STDMETHOD(AddDirtyRect)(const RECT* dirtyRect) PURE;
};

struct IDirect3DVertexBuffer8 : IDirect3DResource8 {
    // Offset and size are in bytes; zero for both locks the whole buffer. The pointer is valid
    // only until Unlock.
    STDMETHOD(Lock)(UINT offsetToLock, UINT sizeToLock, BYTE** data, DWORD flags) PURE;
    STDMETHOD(Unlock)() PURE;
    STDMETHOD(GetDesc)(D3DVERTEXBUFFER_DESC* desc) PURE;
};

// Repeats the device and private data methods because it does not inherit IDirect3DResource8;
// changes to those signatures must be made in both.
struct IDirect3DSurface8 : IUnknown {
    STDMETHOD(GetDevice)(IDirect3DDevice8** device) PURE;
    STDMETHOD(SetPrivateData)(REFGUID guid, const void* data, DWORD sizeOfData, DWORD flags) PURE;
    STDMETHOD(GetPrivateData)(REFGUID guid, void* data, DWORD* sizeOfData) PURE;
    STDMETHOD(FreePrivateData)(REFGUID guid) PURE;
    // The interface ID selects what the container is returned as, for example the texture that
    // owns a mipmap level.
    STDMETHOD(GetContainer)(REFIID riid, void** container) PURE;
    STDMETHOD(GetDesc)(D3DSURFACE_DESC* desc) PURE;
    STDMETHOD(LockRect)(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) PURE;
    STDMETHOD(UnlockRect)() PURE;
};

#endif

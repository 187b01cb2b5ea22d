// The calls of IDirect3DDevice8 that neither the program nor D3DX makes: recorded like every other
// call, then refused with D3DERR_INVALIDCALL (or the failure a test asked for), any object they
// would hand out cleared; those without a result answer 0 or do nothing.
#include "platform/d3d8/fake/fake_objects.h"

namespace fake {

namespace {

// Gives the rest of the device interface a uniform refusal, so a call that lands here shows up in
// the record and fails visibly. The methods print their arguments and pass them to Refuse, or to
// RefuseObject when an interface pointer is to be returned; both end in Record. A failure ordered
// through Record replaces the usual code. None of the methods reads or changes the states kept by
// the device, and plain output values are left unwritten.
HRESULT Refuse(const ObjectBase* self, const char* name, const std::string& args) {
    Outcome outcome = Record(self, name, args);
    return outcome.Failed() ? outcome.hr : D3DERR_INVALIDCALL;
}

// Clears the output before recording, so the caller sees null for both the usual refusal and an
// ordered failure; leaveObject has no effect here. T is deduced from the output pointer, which
// lets one helper serve surfaces, textures, buffers and swap chains.
template <typename T>
HRESULT RefuseObject(const ObjectBase* self, const char* name, const std::string& args, T** object) {
    if (object) *object = nullptr;
    return Refuse(self, name, args);
}

// Tells only whether a pointer was given. An address would differ from run to run and make records
// impossible to compare.
std::string Ptr(const void* pointer) { return pointer ? "data" : "null"; }

}  // namespace

// Not refused: the outcome's own code is returned, so the device counts as usable until a failure
// is ordered. That is the way to play a lost device.
HRESULT FakeDevice::TestCooperativeLevel() { return Record(this, "TestCooperativeLevel", Args()).hr; }
// The return type has no room for an error, so the outcome is dropped, and a failure ordered for
// this call changes nothing.
UINT FakeDevice::GetAvailableTextureMem() {
    Record(this, "GetAvailableTextureMem", Args());
    return 0;
}
// Passes the outcome through like TestCooperativeLevel; nothing is discarded, and textures keep
// their contents.
HRESULT FakeDevice::ResourceManagerDiscardBytes(DWORD bytes) {
    return Record(this, "ResourceManagerDiscardBytes", Num(bytes)).hr;
}
// The structure is not filled, so a caller must look at the result before reading it.
HRESULT FakeDevice::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* result) {
    return Refuse(this, "GetCreationParameters", Ptr(result));
}
HRESULT FakeDevice::SetCursorProperties(UINT xHotSpot, UINT yHotSpot, IDirect3DSurface8* cursorBitmap) {
    return Refuse(this, "SetCursorProperties", Args(Num(xHotSpot), Num(yHotSpot), Obj(cursorBitmap)));
}
// Has no result, so the record is its only effect.
void FakeDevice::SetCursorPosition(UINT xScreenSpace, UINT yScreenSpace, DWORD flags) {
    Record(this, "SetCursorPosition", Args(Num(xScreenSpace), Num(yScreenSpace), Num(flags)));
}
// Direct3D returns the earlier visibility here. The fake does not remember the argument and gives
// FALSE each time, even after ShowCursor(TRUE).
BOOL FakeDevice::ShowCursor(BOOL show) {
    Record(this, "ShowCursor", Num(show));
    return FALSE;
}
// Only the parameters appear in the record; the output pointer is cleared but not printed.
HRESULT FakeDevice::CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS* presentationParameters,
                                              IDirect3DSwapChain8** swapChain) {
    return RefuseObject(this, "CreateAdditionalSwapChain", Ptr(presentationParameters), swapChain);
}
// Nothing is reset: states, bindings, viewport and an open scene all stay as they were, and the
// parameters are not read.
HRESULT FakeDevice::Reset(D3DPRESENT_PARAMETERS* presentationParameters) {
    return Refuse(this, "Reset", Ptr(presentationParameters));
}
// The buffer type is recorded as its number. The null output means that there is no reference to
// release.
HRESULT FakeDevice::GetBackBuffer(UINT backBuffer, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** result) {
    return RefuseObject(this, "GetBackBuffer", Args(Num(backBuffer), Num(type)), result);
}
HRESULT FakeDevice::GetRasterStatus(D3DRASTER_STATUS* rasterStatus) {
    return Refuse(this, "GetRasterStatus", Ptr(rasterStatus));
}
void FakeDevice::SetGammaRamp(DWORD flags, const D3DGAMMARAMP* ramp) {
    Record(this, "SetGammaRamp", Args(Num(flags), Ptr(ramp)));
}
// The ramp stays unwritten, and without a result the caller has no sign of it, so it should not
// count on the contents.
void FakeDevice::GetGammaRamp(D3DGAMMARAMP* ramp) { Record(this, "GetGammaRamp", Ptr(ramp)); }
// Prints usage, format and pool by name as CreateTexture does, but checks nothing: valid and
// invalid sizes are refused alike.
HRESULT FakeDevice::CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage,
                                        D3DFORMAT format, D3DPOOL pool, IDirect3DVolumeTexture8** texture) {
    return RefuseObject(this, "CreateVolumeTexture",
                        Args(Num(width), Num(height), Num(depth), Num(levels), UsageFlags(usage),
                             FormatName(format), PoolName(pool)),
                        texture);
}
HRESULT FakeDevice::CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format,
                                      D3DPOOL pool, IDirect3DCubeTexture8** texture) {
    return RefuseObject(
        this, "CreateCubeTexture",
        Args(Num(edgeLength), Num(levels), UsageFlags(usage), FormatName(format), PoolName(pool)), texture);
}
// With no index buffer to be had, the indexed draws below have nothing to work on and are refused
// as well.
HRESULT FakeDevice::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DIndexBuffer8** indexBuffer) {
    return RefuseObject(this, "CreateIndexBuffer",
                        Args(Num(length), UsageFlags(usage), FormatName(format), PoolName(pool)),
                        indexBuffer);
}
// The multisample type and the lockable flag are recorded as numbers, unlike the format, which has
// a name.
HRESULT FakeDevice::CreateRenderTarget(UINT width, UINT height, D3DFORMAT format,
                                       D3DMULTISAMPLE_TYPE multiSample, BOOL lockable,
                                       IDirect3DSurface8** surface) {
    return RefuseObject(this, "CreateRenderTarget",
                        Args(Num(width), Num(height), FormatName(format), Num(multiSample), Num(lockable)),
                        surface);
}
HRESULT FakeDevice::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                              D3DMULTISAMPLE_TYPE multiSample, IDirect3DSurface8** surface) {
    return RefuseObject(this, "CreateDepthStencilSurface",
                        Args(Num(width), Num(height), FormatName(format), Num(multiSample)), surface);
}
// No pixels move. The record shows the rectangle count but not the rectangles or points
// themselves.
HRESULT FakeDevice::CopyRects(IDirect3DSurface8* sourceSurface, const RECT* sourceRects, UINT rectCount,
                              IDirect3DSurface8* destinationSurface, const POINT* destPoints) {
    return Refuse(
        this, "CopyRects",
        Args(Obj(sourceSurface), Ptr(sourceRects), Num(rectCount), Obj(destinationSurface), Ptr(destPoints)));
}
// Leaves the viewport alone, whereas Direct3D 8 sets it to the size of the new target when this
// call succeeds.
HRESULT FakeDevice::SetRenderTarget(IDirect3DSurface8* renderTarget, IDirect3DSurface8* newZStencil) {
    return Refuse(this, "SetRenderTarget", Args(Obj(renderTarget), Obj(newZStencil)));
}
// Gives null and takes no reference, so code that saves and restores the target has to handle the
// failure.
HRESULT FakeDevice::GetRenderTarget(IDirect3DSurface8** renderTarget) {
    return RefuseObject(this, "GetRenderTarget", Args(), renderTarget);
}
HRESULT FakeDevice::GetDepthStencilSurface(IDirect3DSurface8** zStencilSurface) {
    return RefuseObject(this, "GetDepthStencilSurface", Args(), zStencilSurface);
}
// Touches neither the device's map nor the transform log, so GetTransform still answers with what
// SetTransform stored.
HRESULT FakeDevice::MultiplyTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    return Refuse(this, "MultiplyTransform", Args(TransformName(state), Ptr(matrix)));
}
// The material's values are not kept or printed, only whether one was given.
HRESULT FakeDevice::SetMaterial(const D3DMATERIAL8* material) {
    return Refuse(this, "SetMaterial", Ptr(material));
}
HRESULT FakeDevice::GetMaterial(D3DMATERIAL8* material) { return Refuse(this, "GetMaterial", Ptr(material)); }
// The index is recorded and not checked against a limit; no light is stored for GetLight to find.
HRESULT FakeDevice::SetLight(DWORD index, const D3DLIGHT8* light) {
    return Refuse(this, "SetLight", Args(Num(index), Ptr(light)));
}
HRESULT FakeDevice::GetLight(DWORD index, D3DLIGHT8* light) {
    return Refuse(this, "GetLight", Args(Num(index), Ptr(light)));
}
HRESULT FakeDevice::LightEnable(DWORD index, BOOL enable) {
    return Refuse(this, "LightEnable", Args(Num(index), Num(enable)));
}
// The flag is left unwritten, so a refused query does not mean that the light is off.
HRESULT FakeDevice::GetLightEnable(DWORD index, BOOL* enable) {
    return Refuse(this, "GetLightEnable", Args(Num(index), Ptr(enable)));
}
// The four plane values do not appear in the record, only the index.
HRESULT FakeDevice::SetClipPlane(DWORD index, const float* plane) {
    return Refuse(this, "SetClipPlane", Args(Num(index), Ptr(plane)));
}
HRESULT FakeDevice::GetClipPlane(DWORD index, float* plane) {
    return Refuse(this, "GetClipPlane", Args(Num(index), Ptr(plane)));
}
// Does not start a recording: Set calls made after it still take effect at once, and the refusal
// is how the caller learns this.
HRESULT FakeDevice::BeginStateBlock() { return Refuse(this, "BeginStateBlock", Args()); }
HRESULT FakeDevice::EndStateBlock(DWORD* token) { return Refuse(this, "EndStateBlock", Ptr(token)); }
// No token is ever issued by the calls around it, so every token is refused without a lookup.
HRESULT FakeDevice::ApplyStateBlock(DWORD token) { return Refuse(this, "ApplyStateBlock", Num(token)); }
HRESULT FakeDevice::CaptureStateBlock(DWORD token) { return Refuse(this, "CaptureStateBlock", Num(token)); }
HRESULT FakeDevice::DeleteStateBlock(DWORD token) { return Refuse(this, "DeleteStateBlock", Num(token)); }
HRESULT FakeDevice::CreateStateBlock(D3DSTATEBLOCKTYPE type, DWORD* token) {
    return Refuse(this, "CreateStateBlock", Args(Num(type), Ptr(token)));
}
HRESULT FakeDevice::SetClipStatus(const D3DCLIPSTATUS8* clipStatus) {
    return Refuse(this, "SetClipStatus", Ptr(clipStatus));
}
HRESULT FakeDevice::GetClipStatus(D3DCLIPSTATUS8* clipStatus) {
    return Refuse(this, "GetClipStatus", Ptr(clipStatus));
}
// The pass count is left unwritten; the stage states are not examined.
HRESULT FakeDevice::ValidateDevice(DWORD* passes) { return Refuse(this, "ValidateDevice", Ptr(passes)); }
HRESULT FakeDevice::GetInfo(DWORD devInfoId, void* devInfoStruct, DWORD devInfoStructSize) {
    return Refuse(this, "GetInfo", Args(Num(devInfoId), Ptr(devInfoStruct), Num(devInfoStructSize)));
}
HRESULT FakeDevice::SetPaletteEntries(UINT paletteNumber, const PALETTEENTRY* entries) {
    return Refuse(this, "SetPaletteEntries", Args(Num(paletteNumber), Ptr(entries)));
}
HRESULT FakeDevice::GetPaletteEntries(UINT paletteNumber, PALETTEENTRY* entries) {
    return Refuse(this, "GetPaletteEntries", Args(Num(paletteNumber), Ptr(entries)));
}
HRESULT FakeDevice::SetCurrentTexturePalette(UINT paletteNumber) {
    return Refuse(this, "SetCurrentTexturePalette", Num(paletteNumber));
}
HRESULT FakeDevice::GetCurrentTexturePalette(UINT* paletteNumber) {
    return Refuse(this, "GetCurrentTexturePalette", Ptr(paletteNumber));
}
// Refused without the InScene check, so a call outside a scene adds no report to Error. The
// primitive type is printed as a number and not by name as in DrawPrimitive.
HRESULT FakeDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE primitiveType, UINT minIndex, UINT vertexCount,
                                         UINT startIndex, UINT primitiveCount) {
    return Refuse(
        this, "DrawIndexedPrimitive",
        Args(Num(primitiveType), Num(minIndex), Num(vertexCount), Num(startIndex), Num(primitiveCount)));
}
// Unlike DrawPrimitiveUP it copies no vertices into the draw log and leaves stream 0 bound.
HRESULT FakeDevice::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT minVertexIndex,
                                           UINT vertexIndices, UINT primitiveCount, const void* indexData,
                                           D3DFORMAT indexDataFormat, const void* vertexStreamZeroData,
                                           UINT vertexStreamZeroStride) {
    return Refuse(
        this, "DrawIndexedPrimitiveUP",
        Args(Num(primitiveType), Num(minVertexIndex), Num(vertexIndices), Num(primitiveCount), Ptr(indexData),
             Num(indexDataFormat), Ptr(vertexStreamZeroData), Num(vertexStreamZeroStride)));
}
HRESULT FakeDevice::ProcessVertices(UINT sourceStartIndex, UINT destIndex, UINT vertexCount,
                                    IDirect3DVertexBuffer8* destBuffer, DWORD flags) {
    return Refuse(this, "ProcessVertices",
                  Args(Num(sourceStartIndex), Num(destIndex), Num(vertexCount), Obj(destBuffer), Num(flags)));
}
// The handle is not written, and the record shows only that the pointers were given, not the
// shader code.
HRESULT FakeDevice::CreateVertexShader(const DWORD* declaration, const DWORD* function, DWORD* handle,
                                       DWORD usage) {
    return Refuse(this, "CreateVertexShader", Args(Ptr(declaration), Ptr(function), Ptr(handle), Num(usage)));
}
HRESULT FakeDevice::DeleteVertexShader(DWORD handle) {
    return Refuse(this, "DeleteVertexShader", Num(handle));
}
// Direct3D counts constants in registers of four floats; the count is recorded in that unit and
// the values are left out.
HRESULT FakeDevice::SetVertexShaderConstant(DWORD firstRegister, const void* constantData,
                                            DWORD constantCount) {
    return Refuse(this, "SetVertexShaderConstant",
                  Args(Num(firstRegister), Ptr(constantData), Num(constantCount)));
}
HRESULT FakeDevice::GetVertexShaderConstant(DWORD firstRegister, void* constantData, DWORD constantCount) {
    return Refuse(this, "GetVertexShaderConstant",
                  Args(Num(firstRegister), Ptr(constantData), Num(constantCount)));
}
// The size is not written either, so asking for the length first with null data fails like the
// full query.
HRESULT FakeDevice::GetVertexShaderDeclaration(DWORD handle, void* data, DWORD* sizeOfData) {
    return Refuse(this, "GetVertexShaderDeclaration", Args(Num(handle), Ptr(data), Ptr(sizeOfData)));
}
HRESULT FakeDevice::GetVertexShaderFunction(DWORD handle, void* data, DWORD* sizeOfData) {
    return Refuse(this, "GetVertexShaderFunction", Args(Num(handle), Ptr(data), Ptr(sizeOfData)));
}
// The buffer is recorded as given or null, without the object's identity that SetStreamSource
// prints through Obj.
HRESULT FakeDevice::SetIndices(IDirect3DIndexBuffer8* indexData, UINT baseVertexIndex) {
    return Refuse(this, "SetIndices", Args(Ptr(indexData), Num(baseVertexIndex)));
}
// Only the buffer pointer is cleared; the base index keeps whatever the caller had in it.
HRESULT FakeDevice::GetIndices(IDirect3DIndexBuffer8** indexData, UINT* baseVertexIndex) {
    return RefuseObject(this, "GetIndices", Ptr(baseVertexIndex), indexData);
}
HRESULT FakeDevice::CreatePixelShader(const DWORD* function, DWORD* handle) {
    return Refuse(this, "CreatePixelShader", Args(Ptr(function), Ptr(handle)));
}
// Refuses every handle, even 0, which in Direct3D 8 selects the fixed pixel pipeline.
HRESULT FakeDevice::SetPixelShader(DWORD handle) { return Refuse(this, "SetPixelShader", Num(handle)); }
HRESULT FakeDevice::GetPixelShader(DWORD* handle) { return Refuse(this, "GetPixelShader", Ptr(handle)); }
HRESULT FakeDevice::DeletePixelShader(DWORD handle) { return Refuse(this, "DeletePixelShader", Num(handle)); }
HRESULT FakeDevice::SetPixelShaderConstant(DWORD firstRegister, const void* constantData,
                                           DWORD constantCount) {
    return Refuse(this, "SetPixelShaderConstant",
                  Args(Num(firstRegister), Ptr(constantData), Num(constantCount)));
}
HRESULT FakeDevice::GetPixelShaderConstant(DWORD firstRegister, void* constantData, DWORD constantCount) {
    return Refuse(this, "GetPixelShaderConstant",
                  Args(Num(firstRegister), Ptr(constantData), Num(constantCount)));
}
HRESULT FakeDevice::GetPixelShaderFunction(DWORD handle, void* data, DWORD* sizeOfData) {
    return Refuse(this, "GetPixelShaderFunction", Args(Num(handle), Ptr(data), Ptr(sizeOfData)));
}
// The patch's handle is recorded, but the segment counts and the patch description show only as
// given or null.
HRESULT FakeDevice::DrawRectPatch(UINT handle, const float* segmentCounts, const D3DRECTPATCH_INFO* info) {
    return Refuse(this, "DrawRectPatch", Args(Num(handle), Ptr(segmentCounts), Ptr(info)));
}
HRESULT FakeDevice::DrawTriPatch(UINT handle, const float* segmentCounts, const D3DTRIPATCH_INFO* info) {
    return Refuse(this, "DrawTriPatch", Args(Num(handle), Ptr(segmentCounts), Ptr(info)));
}
HRESULT FakeDevice::DeletePatch(UINT handle) { return Refuse(this, "DeletePatch", Num(handle)); }

}  // namespace fake

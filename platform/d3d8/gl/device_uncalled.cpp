// The calls of IDirect3DDevice8 that neither the program nor D3DX makes: each refuses with
// D3DERR_INVALIDCALL (clearing any object it would hand out) or answers 0, so that a caller that
// does use one sees the failure instead of a half-made object.
#include "platform/d3d8/gl/device.h"
#include "platform/d3d8/gl/gl_check.h"

namespace d3d8gl {

namespace {

// One helper serves swap chains, textures, buffers and surfaces, since T is deduced from the out
// pointer. A caller that ignores the result then finds null, not a stale pointer it might use or
// Release.
template <typename T>
HRESULT Refuse(T** object) {
    // A null out pointer gets the same refusal instead of a write through null.
    if (object != nullptr) *object = nullptr;
    return D3DERR_INVALIDCALL;
}

}  // namespace

// A lost WebGL context (the ES dialect's failed allocations among its causes) is a lost device.
HRESULT GlDevice::TestCooperativeLevel() { return GlContextLost() ? D3DERR_DEVICELOST : D3D_OK; }
// The return type has no room for an error code, so 0 bytes is the answer; a caller that budgets
// textures by it sees no memory left.
UINT GlDevice::GetAvailableTextureMem() { return 0; }
// Nothing is discarded, yet this succeeds, unlike its neighbours.
HRESULT GlDevice::ResourceManagerDiscardBytes(DWORD) { return D3D_OK; }
HRESULT GlDevice::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS*) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::SetCursorProperties(UINT, UINT, IDirect3DSurface8*) { return D3DERR_INVALIDCALL; }
// With no result to return, the call is dropped silently.
void GlDevice::SetCursorPosition(UINT, UINT, DWORD) {}
// Direct3D returns the previous visibility here: FALSE says the cursor was hidden, whatever was
// asked for.
BOOL GlDevice::ShowCursor(BOOL) { return FALSE; }
HRESULT GlDevice::CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS*, IDirect3DSwapChain8** swapChain) {
    return Refuse(swapChain);
}
// A loss reported by Present or TestCooperativeLevel cannot be undone through this call.
// TestCooperativeLevel accordingly answers only lost or fine, never D3DERR_DEVICENOTRESET.
HRESULT GlDevice::Reset(D3DPRESENT_PARAMETERS*) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::GetBackBuffer(UINT, D3DBACKBUFFER_TYPE, IDirect3DSurface8** result) {
    return Refuse(result);
}
HRESULT GlDevice::GetRasterStatus(D3DRASTER_STATUS*) { return D3DERR_INVALIDCALL; }
void GlDevice::SetGammaRamp(DWORD, const D3DGAMMARAMP*) {}
// The caller's ramp is left as it was, with no result to say so.
void GlDevice::GetGammaRamp(D3DGAMMARAMP*) {}
HRESULT GlDevice::CreateVolumeTexture(UINT, UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL,
                                      IDirect3DVolumeTexture8** texture) {
    return Refuse(texture);
}
HRESULT GlDevice::CreateCubeTexture(UINT, UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DCubeTexture8** texture) {
    return Refuse(texture);
}
// Index buffers are refused along with SetIndices and both indexed draws; accepting one of these
// calls alone would give a buffer nothing can draw with.
HRESULT GlDevice::CreateIndexBuffer(UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DIndexBuffer8** indexBuffer) {
    return Refuse(indexBuffer);
}
HRESULT GlDevice::CreateRenderTarget(UINT, UINT, D3DFORMAT, D3DMULTISAMPLE_TYPE, BOOL,
                                     IDirect3DSurface8** surface) {
    return Refuse(surface);
}
HRESULT GlDevice::CreateDepthStencilSurface(UINT, UINT, D3DFORMAT, D3DMULTISAMPLE_TYPE,
                                            IDirect3DSurface8** surface) {
    return Refuse(surface);
}
HRESULT GlDevice::CopyRects(IDirect3DSurface8*, const RECT*, UINT, IDirect3DSurface8*, const POINT*) {
    return D3DERR_INVALIDCALL;
}
// ChooseDrawTarget alone picks between the window and the offscreen back buffer, and Clear and the
// viewport checks rely on the back buffer's size. A caller's own target would break both.
HRESULT GlDevice::SetRenderTarget(IDirect3DSurface8*, IDirect3DSurface8*) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::GetRenderTarget(IDirect3DSurface8** renderTarget) { return Refuse(renderTarget); }
HRESULT GlDevice::GetDepthStencilSurface(IDirect3DSurface8** zStencilSurface) {
    return Refuse(zStencilSurface);
}
// The stored matrix stays unchanged, and a block being recorded gains no entry.
HRESULT GlDevice::MultiplyTransform(D3DTRANSFORMSTATETYPE, const D3DMATRIX*) { return D3DERR_INVALIDCALL; }
// MakeShading turns D3DRS_LIGHTING into plain black because no material or light can be set.
// Accepting either here means changing that rule too.
HRESULT GlDevice::SetMaterial(const D3DMATERIAL8*) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::GetMaterial(D3DMATERIAL8*) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::SetLight(DWORD, const D3DLIGHT8*) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::GetLight(DWORD, D3DLIGHT8*) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::LightEnable(DWORD, BOOL) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::GetLightEnable(DWORD, BOOL*) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::SetClipPlane(DWORD, const float*) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::GetClipPlane(DWORD, float*) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::SetClipStatus(const D3DCLIPSTATUS8*) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::GetClipStatus(D3DCLIPSTATUS8*) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::ValidateDevice(DWORD*) { return D3DERR_INVALIDCALL; }
// E_FAIL, not D3DERR_INVALIDCALL: FAILED() catches both, a comparison with the one code does not.
HRESULT GlDevice::GetInfo(DWORD, void*, DWORD) { return E_FAIL; }
HRESULT GlDevice::SetPaletteEntries(UINT, const PALETTEENTRY*) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::GetPaletteEntries(UINT, PALETTEENTRY*) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::SetCurrentTexturePalette(UINT) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::GetCurrentTexturePalette(UINT*) { return D3DERR_INVALIDCALL; }
// Refused before MakeCurrent, so pending dirty state stays pending for the next draw or clear.
HRESULT GlDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE, UINT, UINT, UINT, UINT) {
    return D3DERR_INVALIDCALL;
}
HRESULT GlDevice::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE, UINT, UINT, UINT, const void*, D3DFORMAT,
                                         const void*, UINT) {
    return D3DERR_INVALIDCALL;
}
HRESULT GlDevice::ProcessVertices(UINT, UINT, UINT, IDirect3DVertexBuffer8*, DWORD) {
    return D3DERR_INVALIDCALL;
}
// No handle is written. SetVertexShader takes its handles as FVF codes, so one made here would
// have no meaning there.
HRESULT GlDevice::CreateVertexShader(const DWORD*, const DWORD*, DWORD*, DWORD) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::DeleteVertexShader(DWORD) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::SetVertexShaderConstant(DWORD, const void*, DWORD) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::GetVertexShaderConstant(DWORD, void*, DWORD) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::GetVertexShaderDeclaration(DWORD, void*, DWORD*) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::GetVertexShaderFunction(DWORD, void*, DWORD*) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::SetIndices(IDirect3DIndexBuffer8*, UINT) { return D3DERR_INVALIDCALL; }
// Only the buffer pointer is cleared; the base vertex index is left unwritten.
HRESULT GlDevice::GetIndices(IDirect3DIndexBuffer8** indexData, UINT*) { return Refuse(indexData); }
HRESULT GlDevice::CreatePixelShader(const DWORD*, DWORD*) { return D3DERR_INVALIDCALL; }
// Even handle 0, Direct3D's fixed-function choice, is refused; shading comes from the stage states
// whatever is passed.
HRESULT GlDevice::SetPixelShader(DWORD) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::GetPixelShader(DWORD*) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::DeletePixelShader(DWORD) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::SetPixelShaderConstant(DWORD, const void*, DWORD) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::GetPixelShaderConstant(DWORD, void*, DWORD) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::GetPixelShaderFunction(DWORD, void*, DWORD*) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::DrawRectPatch(UINT, const float*, const D3DRECTPATCH_INFO*) { return D3DERR_INVALIDCALL; }
HRESULT GlDevice::DrawTriPatch(UINT, const float*, const D3DTRIPATCH_INFO*) { return D3DERR_INVALIDCALL; }
// No patch is ever drawn, so there is no cached handle to free.
HRESULT GlDevice::DeletePatch(UINT) { return D3DERR_INVALIDCALL; }

}  // namespace d3d8gl

// The recording fake of the Direct3D 8 interfaces, for tests. Linking lumaveth_d3d8_fake gives
// Direct3DCreate8 (null for any version but 220) and objects that:
//   [X] record every call on every object, in order, as text: "SetRenderState(22,1)",
//       "CreateDevice(0,1,hwnd,64)", "DrawPrimitive(5,0,80)", "Release(device)"
//   [X] keep the values tests need: presentation parameters, transforms, DrawPrimitiveUP vertices,
//       texture levels and vertex buffer contents
//   [X] fail on demand: the nth call of a name, or every call of it
//   [X] count live objects per kind and report reference-count errors and calls on released objects
//   [X] hold real memory for textures (every level), vertex buffers and image surfaces
//   [X] remember the states Set* stored and answer Get* with Direct3D 8's defaults
//   [ ] draw anything: there are no pixels but those written through locks and the front buffer
//
// Text of a call: the method's name and its arguments separated by commas without spaces. Integers
// and enumerations are decimal, the colour of Clear is hexadecimal ("0xff000000"), floats are
// printed with %g, an object argument is its kind ("device", "direct3d", "texture",
// "vertexbuffer", "surface") or "null", a window is "hwnd" or "null", a rectangle is "{l,t,r,b}"
// or "null". AddRef and Release carry the kind of the object they were called on.
//
//   [X] refuse what Direct3D 8 refuses: LockRect of a D3DPOOL_DEFAULT texture that is not dynamic,
//       SetTexture of a system-memory texture, UpdateTexture but from system memory into the
//       default pool with the same format, levels and size (each also noted in Errors())
//   [X] the whole of every interface: the calls nothing here makes are recorded and refused
//
// References are those of Direct3D 8: a resource holds one on its device from its creation to its
// last Release (not recorded: it is the runtime's own), while SetTexture and SetStreamSource take
// none, so a test sees exactly the references the code under test took and gave back besides
// those. QueryInterface answers IUnknown and the object's own interfaces; its text names the IID
// ("QueryInterface(IUnknown)", "QueryInterface(IDirect3DTexture8)", "QueryInterface(iid)" for any
// other). Objects whose count reaches zero stay in memory (their recorded contents stay readable)
// until Reset().
#ifndef LUMAVETH_PLATFORM_D3D8_FAKE_RECORDING_DEVICE_H
#define LUMAVETH_PLATFORM_D3D8_FAKE_RECORDING_DEVICE_H

#include <d3d8.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace fake {

// Forgets every object (all memory is freed), every record, failure and setting; defaults again.
void Reset();

// ---- the call record ---------------------------------------------------------------------------
const std::vector<std::string>& Calls();
// Calls whose method name (the text before "(") is name, in order.
std::vector<std::string> CallsNamed(const std::string& name);
int CountCalls(const std::string& name);
// Forgets the call texts (and the structured records below); objects and settings stay.
void ClearCalls();
// Called with the text of every call right after it is recorded (before the call acts), e.g. to
// advance a test clock while the code under test draws. An empty function removes the hook.
void OnCall(std::function<void(const std::string& call)> hook);

struct DeviceCreation {
    UINT adapter;
    D3DDEVTYPE deviceType;
    HWND focusWindow;
    DWORD behaviorFlags;
    D3DPRESENT_PARAMETERS parameters;  // as passed in
    HRESULT result;
};
// Every CreateDevice call, failed ones included.
const std::vector<DeviceCreation>& DeviceCreations();

struct TransformCall {
    D3DTRANSFORMSTATETYPE state;
    D3DMATRIX matrix;
};
const std::vector<TransformCall>& Transforms();

struct DrawUpCall {
    D3DPRIMITIVETYPE primitiveType;
    UINT primitiveCount;
    UINT stride;
    std::vector<BYTE> vertices;      // the vertex data as passed, copied
    IDirect3DBaseTexture8* texture;  // texture of stage 0 at the call (may be released since)
    DWORD vertexShader;
    UINT VertexCount() const { return stride ? UINT(vertices.size() / stride) : 0; }
};
const std::vector<DrawUpCall>& DrawsUP();

// Number of vertices a primitive type and count take (list, strip, fan).
UINT VerticesFor(D3DPRIMITIVETYPE type, UINT primitiveCount);

// ---- failures on demand --------------------------------------------------------------------------
// The nth call named name from now on (1 = the next one) returns hr; for Direct3DCreate8 it
// returns null. A failing Create* or Get* call leaves its out-pointer null, unless leaveObject is
// set: then a Create* call still creates the object, hands it out and returns hr (as some drivers
// do; the caller owns that reference).
void FailCall(const std::string& name, int nth = 1, HRESULT hr = E_FAIL, bool leaveObject = false);
// Every call named name from now on returns hr.
void FailAllCalls(const std::string& name, HRESULT hr = E_FAIL);
void ClearFailures();

// ---- objects -----------------------------------------------------------------------------------
enum class Kind { Direct3D, Device, Texture, VertexBuffer, Surface };
// Objects whose reference count is above zero.
int LiveObjects();
int LiveObjects(Kind kind);
// Objects created since Reset, released or not.
int CreatedObjects(Kind kind);
// The object's current count (0 once released); 0 for an object the fake did not make.
ULONG RefCount(IUnknown* object);
// Misuse seen: a Release beyond zero, a call on a released object, a lock of a locked resource, an
// unlock of one that is not locked, BeginScene inside a scene or EndScene outside one, Present
// inside a scene, a draw outside a scene, DrawPrimitive beyond its stream source. Each entry is
// readable text naming the call.
const std::vector<std::string>& Errors();

struct LevelContents {
    UINT width;
    UINT height;
    D3DFORMAT format;
    INT pitch;
    std::vector<BYTE> bytes;  // pitch * height bytes, as last written through LockRect
};
// Every level of a texture made by the fake (empty for anything else).
std::vector<LevelContents> TextureContents(IDirect3DTexture8* texture);
// A vertex buffer's bytes.
std::vector<BYTE> VertexBufferContents(IDirect3DVertexBuffer8* buffer);

// ---- settings (all back to their defaults at Reset) --------------------------------------------
// GetAdapterDisplayMode's answer; 1024 x 768, 60 Hz, X8R8G8B8 by default.
void SetAdapterDisplayMode(const D3DDISPLAYMODE& mode);
// The device's GetDisplayMode answer; 1024 x 768, 60 Hz, X8R8G8B8 by default.
void SetDeviceDisplayMode(const D3DDISPLAYMODE& mode);
// The picture GetFrontBuffer writes into the surface, one A8R8G8B8 value per pixel. By default
// 0xFF000000 | (x & 0xff) << 16 | (y & 0xff) << 8 | ((x + y) & 0xff).
void SetFrontBufferPicture(std::function<D3DCOLOR(UINT x, UINT y)> picture);
// The caps both GetDeviceCaps calls answer; changes stay until Reset. Defaults: HAL, no power-of-two
// or square limit, mipmaps, 4096 x 4096 textures, intervals ONE and IMMEDIATE.
D3DCAPS8& Caps();
// The formats CheckDeviceFormat accepts for textures and surfaces; by default A8R8G8B8, X8R8G8B8,
// R5G6B5, A1R5G5B5, A4R4G4B4. Depth formats D16 and D24X8 are always accepted for
// D3DUSAGE_DEPTHSTENCIL.
void SetTextureFormats(const std::vector<D3DFORMAT>& formats);
// Bytes added to every pitch of textures and surfaces made from now on (0 by default), so that code
// which assumes pitch == width * bytes per pixel shows its fault.
void SetExtraPitch(UINT bytes);

}  // namespace fake

#endif

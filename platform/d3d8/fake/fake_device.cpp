// The fake IDirect3DDevice8: records every call, stores the states Set* gives and answers Get*
// with them or with Direct3D 8's defaults.
#include "platform/com/default_states.h"
#include "platform/d3d8/fake/fake_objects.h"

#include <d3dx8.h>

#include <cstring>
#include <memory>

namespace fake {

// Implements the device calls as bookkeeping: nothing is rendered, and each interface method first
// hands its name and printed arguments to Record, whose Outcome can order a failure. Set calls
// that get through keep their value in a member or map, which the matching Get reads. BeginScene
// and EndScene flip a flag that both draw calls require, and DrawPrimitive also checks its range
// against the buffer bound by SetStreamSource. Broken usage rules go to Error as well as, in most
// cases, into the result. TheState() supplies the caps, display mode and front buffer, and
// collects the transforms and user-memory draws.
FakeDevice::FakeDevice(FakeDirect3D* creator, const D3DPRESENT_PARAMETERS& parameters)
    : FakeObject(Kind::Device), creator(creator), parameters(parameters) {
    // A new device's viewport covers the whole back buffer with depths 0 to 1, so GetViewport has
    // an answer before the first SetViewport. A 640 by 480 back buffer gives {0, 0, 640, 480, 0,
    // 1}.
    viewport = D3DVIEWPORT8{0, 0, parameters.BackBufferWidth, parameters.BackBufferHeight, 0.0f, 1.0f};
}

HRESULT FakeDevice::GetDirect3D(IDirect3D8** direct3d) {
    Outcome outcome = Record(this, "GetDirect3D", Args());
    // The pointer is tested before the ordered failure, because it is cleared on that path too: a
    // caller that ignores the result finds null and not a stale pointer.
    if (!direct3d) return D3DERR_INVALIDCALL;
    *direct3d = nullptr;
    if (outcome.Failed()) return outcome.hr;
    // By the COM rule the reference handed out belongs to the caller, who must Release it.
    creator->AddRef();
    *direct3d = creator;
    return D3D_OK;
}

HRESULT FakeDevice::GetDeviceCaps(D3DCAPS8* caps) {
    Outcome outcome = Record(this, "GetDeviceCaps", Args());
    // An ordered failure returns before the output is looked at, so the caller's structure keeps
    // its old contents.
    if (outcome.Failed()) return outcome.hr;
    if (!caps) return D3DERR_INVALIDCALL;
    *caps = TheState().caps;
    return D3D_OK;
}

// Answers with deviceMode, which is held apart from the adapterMode that
// FakeDirect3D::GetAdapterDisplayMode gives, so the two can differ.
HRESULT FakeDevice::GetDisplayMode(D3DDISPLAYMODE* mode) {
    Outcome outcome = Record(this, "GetDisplayMode", Args());
    if (outcome.Failed()) return outcome.hr;
    if (!mode) return D3DERR_INVALIDCALL;
    *mode = TheState().deviceMode;
    return D3D_OK;
}

HRESULT FakeDevice::Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                            const RGNDATA* dirtyRegion) {
    Outcome outcome = Record(
        this, "Present",
        Args(Rect(sourceRect), Rect(destRect), Wnd(destWindowOverride), dirtyRegion ? "region" : "null"));
    // This only reports the misuse. The scene flag stays set and the result is still the one
    // Record gave.
    if (inScene) Error("Present inside BeginScene/EndScene");
    return outcome.hr;
}

HRESULT FakeDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                  D3DPOOL pool, IDirect3DTexture8** texture) {
    Outcome outcome = Record(
        this, "CreateTexture",
        Args(Num(width), Num(height), Num(levels), UsageFlags(usage), FormatName(format), PoolName(pool)));
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    // Dynamic textures live in the default pool only; nothing draws from a scratch one.
    bool valid = width > 0 && height > 0 && formats::BytesPerPixel(format) > 0 &&
                 width <= TheState().caps.MaxTextureWidth && height <= TheState().caps.MaxTextureHeight &&
                 pool != D3DPOOL_SCRATCH && !((usage & D3DUSAGE_DYNAMIC) && pool == D3DPOOL_MANAGED);
    // An ordered failure code wins over D3DERR_INVALIDCALL. Bad arguments give no object on either
    // path, even when leaveObject is set.
    if (!valid) return outcome.Failed() ? outcome.hr : D3DERR_INVALIDCALL;
    // With leaveObject a failed call still hands out a real, registered object beside its failure
    // code, so callers can meet a failure whose output is not null.
    if (!outcome.Failed() || outcome.leaveObject) {
        *texture = Register(std::make_unique<FakeTexture>(this, width, height, levels, usage, format, pool));
    }
    return outcome.hr;
}

HRESULT FakeDevice::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                       IDirect3DVertexBuffer8** vertexBuffer) {
    Outcome outcome = Record(this, "CreateVertexBuffer",
                             Args(Num(length), UsageFlags(usage), VertexFormatFlags(fvf), PoolName(pool)));
    if (!vertexBuffer) return D3DERR_INVALIDCALL;
    *vertexBuffer = nullptr;
    // Length is the only argument checked here; usage, vertex format and pool go to the buffer as
    // given.
    if (length == 0) return outcome.Failed() ? outcome.hr : D3DERR_INVALIDCALL;
    if (!outcome.Failed() || outcome.leaveObject) {
        *vertexBuffer = Register(std::make_unique<FakeVertexBuffer>(this, length, usage, fvf, pool));
    }
    return outcome.hr;
}

// Follows the same order as the other Create calls: record, clear the output, check the arguments,
// then register an object if the outcome allows one.
HRESULT FakeDevice::CreateImageSurface(UINT width, UINT height, D3DFORMAT format,
                                       IDirect3DSurface8** surface) {
    Outcome outcome = Record(this, "CreateImageSurface", Args(Num(width), Num(height), FormatName(format)));
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    // A size of 0 bytes per pixel marks a format that the fake cannot lay out in memory, so it is
    // refused like an empty surface.
    if (width == 0 || height == 0 || formats::BytesPerPixel(format) == 0) {
        return outcome.Failed() ? outcome.hr : D3DERR_INVALIDCALL;
    }
    if (!outcome.Failed() || outcome.leaveObject) {
        *surface = Register(std::make_unique<FakeSurface>(this, width, height, format));
    }
    return outcome.hr;
}

HRESULT FakeDevice::UpdateTexture(IDirect3DBaseTexture8* sourceTexture,
                                  IDirect3DBaseTexture8* destinationTexture) {
    Outcome outcome = Record(this, "UpdateTexture", Args(Obj(sourceTexture), Obj(destinationTexture)));
    if (outcome.Failed()) return outcome.hr;
    auto* source = FindAs<FakeTexture>(sourceTexture);
    auto* destination = FindAs<FakeTexture>(destinationTexture);
    // Both textures must be known fakes made by this very device; one from another device is
    // refused without a report to Error.
    if (!source || !destination || !source->OwnedBy(this) || !destination->OwnedBy(this)) {
        return D3DERR_INVALIDCALL;
    }
    // As Direct3D 8: from system memory into the default pool, the same format, and the levels of
    // the destination's sizes (a source with more levels gives its smaller ones).
    const std::vector<PixelLevel>& from = source->levels;
    std::vector<PixelLevel>& to = destination->levels;
    // Counts the larger source levels that the destination lacks. A source of 8x8, 4x4, 2x2, 1x1
    // and a destination of 4x4, 2x2, 1x1 give 4 - 3 = 1, so source level 1 pairs with destination
    // level 0. The comparison keeps the unsigned subtraction from wrapping when the source has
    // fewer levels.
    const size_t skipped = from.size() >= to.size() ? from.size() - to.size() : 0;
    // The level count is tested before from[skipped] is read. Only the top pair's size is
    // compared, as each smaller level follows from the one above it.
    if (source->Pool() != D3DPOOL_SYSTEMMEM || destination->Pool() != D3DPOOL_DEFAULT ||
        from.size() < to.size() || from[0].format != to[0].format || from[skipped].width != to[0].width ||
        from[skipped].height != to[0].height) {
        Error("UpdateTexture" + Args(Obj(sourceTexture), Obj(destinationTexture)) + " of unmatched textures");
        return D3DERR_INVALIDCALL;
    }
    // All levels are checked before the first byte is copied, so a refused update leaves the
    // destination unchanged.
    for (size_t level = 0; level < to.size(); ++level) {
        if (from[skipped + level].locked || to[level].locked) {
            Error("UpdateTexture of a locked level");
            return D3DERR_INVALIDCALL;
        }
    }
    for (size_t level = 0; level < to.size(); ++level) {
        const PixelLevel& given = from[skipped + level];
        // Rows are copied one by one because source and destination may have different pitches;
        // only the pixel bytes are copied, not the padding after them.
        const size_t rowBytes = size_t(given.width) * formats::BytesPerPixel(given.format);
        for (UINT y = 0; y < given.height; ++y) {
            std::memcpy(&to[level].bytes[size_t(y) * to[level].pitch], &given.bytes[size_t(y) * given.pitch],
                        rowBytes);
        }
    }
    return D3D_OK;
}

HRESULT FakeDevice::GetFrontBuffer(IDirect3DSurface8* destSurface) {
    Outcome outcome = Record(this, "GetFrontBuffer", Obj(destSurface));
    if (outcome.Failed()) return outcome.hr;
    auto* surface = FindAs<FakeSurface>(destSurface);
    // Direct3D 8 gives the front buffer as A8R8G8B8 only. The format also fixes 4 bytes per pixel,
    // which the copy below relies on.
    if (!surface || surface->pixels.format != D3DFMT_A8R8G8B8) return D3DERR_INVALIDCALL;
    PixelLevel& pixels = surface->pixels;
    for (UINT y = 0; y < pixels.height; ++y) {
        for (UINT x = 0; x < pixels.width; ++x) {
            // The picture comes from the frontBuffer callable, asked once for each pixel of the
            // surface, so the surface's size and not the display mode sets the range of x and y.
            D3DCOLOR color = TheState().frontBuffer(x, y);
            std::memcpy(&pixels.bytes[size_t(y) * pixels.pitch + 4 * x], &color, 4);
        }
    }
    return D3D_OK;
}

HRESULT FakeDevice::BeginScene() {
    Outcome outcome = Record(this, "BeginScene", Args());
    // A failure ordered here leaves the flag alone, so a draw after a failed BeginScene is
    // reported as outside a scene.
    if (outcome.Failed()) return outcome.hr;
    if (inScene) {
        Error("BeginScene inside a scene");
        return D3DERR_INVALIDCALL;
    }
    inScene = true;
    return D3D_OK;
}

HRESULT FakeDevice::EndScene() {
    Outcome outcome = Record(this, "EndScene", Args());
    if (outcome.Failed()) return outcome.hr;
    // Scenes must pair up: a second EndScene in a row is reported and refused.
    if (!inScene) {
        Error("EndScene outside a scene");
        return D3DERR_INVALIDCALL;
    }
    inScene = false;
    return D3D_OK;
}

// Works inside and outside a scene and keeps nothing but the record; the rectangles show only as
// given or null.
HRESULT FakeDevice::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                          DWORD stencil) {
    return Record(this, "Clear",
                  Args(Num(count), rects ? "rects" : "null", ClearFlags(flags), Hex(color), Flt(z),
                       Num(stencil)))
        .hr;
}

HRESULT FakeDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    Outcome outcome = Record(this, "SetTransform", TransformName(state));
    if (!matrix) return D3DERR_INVALIDCALL;
    // Logged before the ordered failure is looked at, so the list holds refused attempts as well,
    // in call order, while the map below holds only accepted values.
    TheState().transforms.push_back(TransformCall{state, *matrix});
    if (outcome.Failed()) return outcome.hr;
    transforms[state] = *matrix;
    return D3D_OK;
}

HRESULT FakeDevice::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
    Outcome outcome = Record(this, "GetTransform", TransformName(state));
    if (outcome.Failed()) return outcome.hr;
    if (!matrix) return D3DERR_INVALIDCALL;
    // A transform that was never set reads as the identity matrix. Using find and not the index
    // operator keeps the Get from adding an entry.
    auto found = transforms.find(state);
    D3DXMATRIX identity;
    *matrix = found != transforms.end() ? found->second : *D3DXMatrixIdentity(&identity);
    return D3D_OK;
}

HRESULT FakeDevice::SetViewport(const D3DVIEWPORT8* newViewport) {
    // The arguments are printed before the null check further down, so the null case needs its own
    // text here to avoid reading through the pointer.
    Outcome outcome =
        Record(this, "SetViewport",
               newViewport ? Args(Num(newViewport->X), Num(newViewport->Y), Num(newViewport->Width),
                                  Num(newViewport->Height), Flt(newViewport->MinZ), Flt(newViewport->MaxZ))
                           : "null");
    if (outcome.Failed()) return outcome.hr;
    if (!newViewport) return D3DERR_INVALIDCALL;
    viewport = *newViewport;
    return D3D_OK;
}

HRESULT FakeDevice::GetViewport(D3DVIEWPORT8* result) {
    Outcome outcome = Record(this, "GetViewport", Args());
    if (outcome.Failed()) return outcome.hr;
    if (!result) return D3DERR_INVALIDCALL;
    *result = viewport;
    return D3D_OK;
}

HRESULT FakeDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    Outcome outcome =
        Record(this, "SetRenderState", Args(RenderStateName(state), RenderStateValue(state, value)));
    if (outcome.Failed()) return outcome.hr;
    // Any state and value is accepted; a later value for the same state replaces the earlier one.
    renderStates[state] = value;
    return D3D_OK;
}

HRESULT FakeDevice::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    Outcome outcome = Record(this, "GetRenderState", RenderStateName(state));
    if (outcome.Failed()) return outcome.hr;
    if (!value) return D3DERR_INVALIDCALL;
    // States not yet set fall back to the defaults. These need to know whether the device has an
    // automatic depth buffer, since Direct3D 8 starts with the depth test on only in that case.
    auto found = renderStates.find(state);
    *value = found != renderStates.end()
                 ? found->second
                 : defaults::RenderState(state, parameters.EnableAutoDepthStencil != FALSE);
    return D3D_OK;
}

HRESULT FakeDevice::GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) {
    Outcome outcome = Record(this, "GetTexture", Num(stage));
    // A stage out of range returns before the output is cleared, so in that case the caller's
    // pointer is left as it was.
    if (!texture || stage >= stageCount) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (outcome.Failed()) return outcome.hr;
    *texture = textures[stage];
    // The caller gets its own reference and must Release it; an empty stage gives null with
    // D3D_OK.
    if (*texture) (*texture)->AddRef();
    return D3D_OK;
}

HRESULT FakeDevice::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
    Outcome outcome = Record(this, "SetTexture", Args(Num(stage), Obj(texture)));
    if (outcome.Failed()) return outcome.hr;
    if (stage >= stageCount) return D3DERR_INVALIDCALL;
    auto* fakeTexture = FindAs<FakeTexture>(texture);
    // Direct3D 8 cannot draw from system memory; such a texture has to reach a default pool
    // texture through UpdateTexture first. The refused call leaves the earlier binding in place.
    if (fakeTexture && fakeTexture->Pool() == D3DPOOL_SYSTEMMEM) {
        Error("SetTexture of a D3DPOOL_SYSTEMMEM texture");
        return D3DERR_INVALIDCALL;
    }
    textures[stage] = texture;
    return D3D_OK;
}

HRESULT FakeDevice::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
    Outcome outcome = Record(this, "GetTextureStageState", Args(Num(stage), StageStateName(type)));
    if (outcome.Failed()) return outcome.hr;
    if (!value || stage >= stageCount) return D3DERR_INVALIDCALL;
    // Each stage has its own map, and the stage number also goes to the default lookup because
    // some defaults differ by stage, as with D3DTSS_COLOROP.
    auto found = stageStates[stage].find(type);
    *value = found != stageStates[stage].end() ? found->second : defaults::StageState(stage, type);
    return D3D_OK;
}

HRESULT FakeDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    Outcome outcome = Record(this, "SetTextureStageState",
                             Args(Num(stage), StageStateName(type), StageStateValue(type, value)));
    if (outcome.Failed()) return outcome.hr;
    if (stage >= stageCount) return D3DERR_INVALIDCALL;
    stageStates[stage][type] = value;
    return D3D_OK;
}

// Reports a draw outside a scene under the given call name and returns the flag, which the draw
// calls turn into D3DERR_INVALIDCALL.
bool FakeDevice::InScene(const char* call) {
    if (!inScene) Error(std::string(call) + " outside BeginScene/EndScene");
    return inScene;
}

HRESULT FakeDevice::DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex, UINT primitiveCount) {
    Outcome outcome = Record(this, "DrawPrimitive",
                             Args(PrimitiveName(primitiveType), Num(startVertex), Num(primitiveCount)));
    if (outcome.Failed()) return outcome.hr;
    if (!InScene("DrawPrimitive")) return D3DERR_INVALIDCALL;
    auto* buffer = FindAs<FakeVertexBuffer>(streamData);
    UINT vertices = VerticesFor(primitiveType, primitiveCount);
    // The range must fit the bound buffer to the byte: start 4 with 6 vertices of stride 20 needs
    // (4 + 6) * 20 = 200 bytes, so a buffer of 200 passes and one of 199 is refused. An unbound
    // stream or a stride of 0 is refused too.
    if (!buffer || streamStride == 0 ||
        (size_t(startVertex) + vertices) * streamStride > buffer->bytes.size()) {
        Error("DrawPrimitive" + Args(PrimitiveName(primitiveType), Num(startVertex), Num(primitiveCount)) +
              " beyond the stream source");
        return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

HRESULT FakeDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount,
                                    const void* vertexStreamZeroData, UINT vertexStreamZeroStride) {
    Outcome outcome =
        Record(this, "DrawPrimitiveUP",
               Args(PrimitiveName(primitiveType), Num(primitiveCount), Num(vertexStreamZeroStride)));
    // Keeps the texture of stage 0 and the vertex format as they are at the time of the call,
    // since later Set calls change the members.
    DrawUpCall draw{primitiveType, primitiveCount, vertexStreamZeroStride, {}, textures[0], vertexShader};
    if (vertexStreamZeroData) {
        const BYTE* bytes = static_cast<const BYTE*>(vertexStreamZeroData);
        // The vertices are copied, because the caller may reuse its memory as soon as the call
        // returns. 6 vertices of stride 24 make 144 bytes.
        size_t size = size_t(VerticesFor(primitiveType, primitiveCount)) * vertexStreamZeroStride;
        draw.vertices.assign(bytes, bytes + size);
    }
    // Logged before the checks below, so failed draws and draws outside a scene appear in the list
    // as well.
    TheState().drawsUp.push_back(std::move(draw));
    if (outcome.Failed()) return outcome.hr;
    if (!InScene("DrawPrimitiveUP") || !vertexStreamZeroData) return D3DERR_INVALIDCALL;
    // Direct3D 8 unbinds stream 0 after a draw from user memory.
    streamData = nullptr;
    // DrawPrimitive is refused from here on until SetStreamSource binds a buffer again. The early
    // returns above skip this, so a failed draw keeps the binding.
    streamStride = 0;
    return D3D_OK;
}

// In Direct3D 8 a handle can be a plain vertex format code, and the record prints it as such; the
// value is stored unchecked.
HRESULT FakeDevice::SetVertexShader(DWORD handle) {
    Outcome outcome = Record(this, "SetVertexShader", VertexFormatFlags(handle));
    if (outcome.Failed()) return outcome.hr;
    vertexShader = handle;
    return D3D_OK;
}

HRESULT FakeDevice::GetVertexShader(DWORD* handle) {
    Outcome outcome = Record(this, "GetVertexShader", Args());
    if (outcome.Failed()) return outcome.hr;
    if (!handle) return D3DERR_INVALIDCALL;
    *handle = vertexShader;
    return D3D_OK;
}

HRESULT FakeDevice::SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8* data, UINT stride) {
    Outcome outcome = Record(this, "SetStreamSource", Args(Num(streamNumber), Obj(data), Num(stride)));
    if (outcome.Failed()) return outcome.hr;
    // The fake has stream 0 only. A stride of 0 is accepted here and refused later by
    // DrawPrimitive.
    if (streamNumber != 0) return D3DERR_INVALIDCALL;
    streamData = data;
    streamStride = stride;
    return D3D_OK;
}

HRESULT FakeDevice::GetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8** data, UINT* stride) {
    Outcome outcome = Record(this, "GetStreamSource", Num(streamNumber));
    // Both outputs are required and are cleared before any later failure, so a refused call reads
    // as an unbound stream.
    if (!data || !stride) return D3DERR_INVALIDCALL;
    *data = nullptr;
    *stride = 0;
    if (outcome.Failed()) return outcome.hr;
    if (streamNumber != 0) return D3DERR_INVALIDCALL;
    *data = streamData;
    *stride = streamStride;
    // As in GetTexture, the caller owns the reference it gets.
    if (*data) (*data)->AddRef();
    return D3D_OK;
}

}  // namespace fake

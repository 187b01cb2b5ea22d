// Render states, texture stage states, transforms, viewport and bindings: stored as Direct3D 8
// holds them (so that Get* returns what Set* stored), their categories marked dirty, and sent to
// OpenGL by the next MakeCurrent or taken up by the next draw (gl_state.h).
#include <cstring>

#include "platform/com/default_states.h"
#include "platform/d3d8/gl/device.h"
#include "platform/d3d8/gl/gl_check.h"
#include "platform/d3d8/gl/state_block.h"
#include "platform/d3d8/gl/texture.h"
#include "platform/d3d8/gl/vertex_buffer.h"

namespace d3d8gl {

namespace {

// The row of the viewport's bottom edge counted from the bottom, as OpenGL counts them; Direct3D
// counts from the top.
int ViewportBottom(const D3DVIEWPORT8& viewport, UINT backBufferHeight) {
    return static_cast<int>(backBufferHeight) - static_cast<int>(viewport.Y + viewport.Height);
}

D3DMATRIX Identity() {
    D3DMATRIX m = {};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

}  // namespace

void GlDevice::SetDefaultStates() {
    // Direct3D 8's defaults of a new device (platform/com/default_states.h).
    for (int state = 0; state < renderStateCount; ++state)
        renderStates[state] = defaults::RenderState(static_cast<DWORD>(state), depthFormat != nullptr);
    for (int stage = 0; stage < stageCount; ++stage)
        for (int type = 0; type < stageStateCount; ++type)
            stageStates[stage][type] =
                defaults::StageState(static_cast<DWORD>(stage), static_cast<DWORD>(type));

    world = view = projection = Identity();
    for (D3DMATRIX& m : textureTransforms) m = Identity();
    viewport = {0, 0, parameters.BackBufferWidth, parameters.BackBufferHeight, 0.0f, 1.0f};
    dirty = dirtyEverything;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DITHER);
}

void GlDevice::SendContextState() {
    const unsigned changed = dirty & dirtyContextState;
    dirty &= ~dirtyContextState;
    const DWORD* r = renderStates;
    if (changed & dirtyDepth) {
        // OpenGL writes no depth while its depth test is off, so the write mask and the function
        // reach it only while the test is on: the font's Begin and End, which switch the test and
        // the writes together, then cost one call each.
        const bool test = r[D3DRS_ZENABLE] != D3DZB_FALSE && depthFormat != nullptr;
        gl.DepthTest(test);
        if (test) {
            gl.DepthFunc(CompareFunction(r[D3DRS_ZFUNC]));
            gl.DepthMask(r[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
        }
    }
    if (changed & dirtyRaster) {
        gl.PolygonMode(PolygonMode(r[D3DRS_FILLMODE]));
        // Front faces are clockwise: CCW culls the back faces, CW the front ones.
        const DWORD cull = r[D3DRS_CULLMODE];
        gl.Culling(cull == D3DCULL_CW || cull == D3DCULL_CCW, cull == D3DCULL_CCW ? GL_BACK : GL_FRONT);
        gl.Multisample(r[D3DRS_MULTISAMPLEANTIALIAS] != FALSE);
    }
    if (changed & dirtyBlend) {
        gl.Blending(r[D3DRS_ALPHABLENDENABLE] != FALSE);
        gl.BlendEquation(BlendEquation(r[D3DRS_BLENDOP]));
        // SRCBLEND and DESTBLEND come one at a time: OpenGL gets the pair while blending is on.
        if (r[D3DRS_ALPHABLENDENABLE]) {
            gl.BlendFunc(BlendFactor(r[D3DRS_SRCBLEND]), BlendFactor(r[D3DRS_DESTBLEND]));
        }
    }
    if (changed & dirtyColorWrite) gl.ColorMask(r[D3DRS_COLORWRITEENABLE]);
    if (changed & dirtyViewport) {
        const int glY = ViewportBottom(viewport, parameters.BackBufferHeight);
        gl.Viewport(static_cast<GLint>(viewport.X), glY, static_cast<GLsizei>(viewport.Width),
                    static_cast<GLsizei>(viewport.Height));
        gl.DepthRange(viewport.MinZ, viewport.MaxZ);
    }
    // Unit 0 is the only one the device uses, and stays the active one.
    if (changed & dirtyTexture) gl.BindTexture(textures[0] != nullptr ? textures[0]->Texture() : 0);
}

void GlDevice::MakeShading() {
    const DWORD* r = renderStates;
    shading.alphaFunc = r[D3DRS_ALPHATESTENABLE] ? static_cast<int>(r[D3DRS_ALPHAFUNC]) : D3DCMP_ALWAYS;
    shading.alphaRef = static_cast<float>(r[D3DRS_ALPHAREF] & 0xFF);
    // Lighting with no lights and no material leaves transformed vertices black.
    shading.unlitBlack = r[D3DRS_LIGHTING] ? 1 : 0;
    const DWORD* s = stageStates[0];
    shading.colorOp = static_cast<int>(s[D3DTSS_COLOROP]);
    shading.colorArg1 = static_cast<int>(s[D3DTSS_COLORARG1]);
    shading.colorArg2 = static_cast<int>(s[D3DTSS_COLORARG2]);
    shading.alphaOp = static_cast<int>(s[D3DTSS_ALPHAOP]);
    shading.alphaArg1 = static_cast<int>(s[D3DTSS_ALPHAARG1]);
    shading.alphaArg2 = static_cast<int>(s[D3DTSS_ALPHAARG2]);
    shading.textureBound = textures[0] != nullptr ? 1 : 0;
    // Pre-transformed vertices are in pixels with Direct3D's pixel centres at integer coordinates,
    // half a pixel before OpenGL's. The extra 1/128 pixel up and left makes edges that fall exactly
    // on pixel centres follow Direct3D's top-left rule.
    constexpr float edgeBias = 1.0f / 128.0f;
    const int glY = ViewportBottom(viewport, parameters.BackBufferHeight);
    const float width = static_cast<float>(viewport.Width);
    const float height = static_cast<float>(viewport.Height);
    const float backHeight = static_cast<float>(parameters.BackBufferHeight);
    shading.screenToClip[0] = 2.0f / width;
    shading.screenToClip[1] = (0.5f - edgeBias - static_cast<float>(viewport.X)) * 2.0f / width - 1.0f;
    shading.screenToClip[2] = -2.0f / height;
    shading.screenToClip[3] = (backHeight - 0.5f + edgeBias - static_cast<float>(glY)) * 2.0f / height - 1.0f;
}

HRESULT GlDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    if (static_cast<unsigned>(state) >= static_cast<unsigned>(renderStateCount)) return D3DERR_INVALIDCALL;
    if (recording != nullptr) {
        recording->RecordValue(&renderStates[state], value, DirtiedByRenderState(state));
        return D3D_OK;
    }
    if (renderStates[state] == value) return D3D_OK;
    renderStates[state] = value;
    dirty |= DirtiedByRenderState(state);
    return D3D_OK;
}

HRESULT GlDevice::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    if (value == nullptr || static_cast<unsigned>(state) >= static_cast<unsigned>(renderStateCount)) {
        return D3DERR_INVALIDCALL;
    }
    *value = renderStates[state];
    return D3D_OK;
}

void GlDevice::MakeStageSampling() {
    // Made at the draw from the stage states it finds: a caller changes several in a row (the
    // font's Begin and End change five each), and only the last of them counts.
    const DWORD* s = stageStates[0];
    SamplerSettings& settings = stageSampling;
    settings.minFilter = MinifyingFilter(s[D3DTSS_MINFILTER], s[D3DTSS_MIPFILTER]);
    settings.magFilter = MagnifyingFilter(s[D3DTSS_MAGFILTER]);
    settings.wrapS = AddressMode(s[D3DTSS_ADDRESSU]);
    settings.wrapT = AddressMode(s[D3DTSS_ADDRESSV]);
    ColorToFloats(s[D3DTSS_BORDERCOLOR], settings.border);
    // D3DTSS_MAXMIPLEVEL is the largest (most detailed) level used.
    settings.minLod = static_cast<float>(s[D3DTSS_MAXMIPLEVEL]);
    std::memcpy(&settings.lodBias, &s[D3DTSS_MIPMAPLODBIAS], sizeof settings.lodBias);
}

HRESULT GlDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    if (stage >= static_cast<DWORD>(stageCount) || static_cast<unsigned>(type) >= unsigned{stageStateCount}) {
        return D3DERR_INVALIDCALL;
    }
    if (recording != nullptr) {
        recording->RecordValue(&stageStates[stage][type], value, stage == 0 ? DirtiedByStageState(type) : 0);
        return D3D_OK;
    }
    if (stageStates[stage][type] == value) return D3D_OK;
    stageStates[stage][type] = value;
    if (stage == 0) dirty |= DirtiedByStageState(type);
    return D3D_OK;
}

HRESULT GlDevice::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
    if (value == nullptr) return D3DERR_INVALIDCALL;
    *value = 0;
    if (stage >= static_cast<DWORD>(stageCount) || static_cast<unsigned>(type) >= unsigned{stageStateCount}) {
        return D3DERR_INVALIDCALL;
    }
    *value = stageStates[stage][type];
    return D3D_OK;
}

namespace {

D3DMATRIX* TransformSlot(D3DTRANSFORMSTATETYPE state, D3DMATRIX& world, D3DMATRIX& view,
                         D3DMATRIX& projection, D3DMATRIX* textures) {
    if (state == D3DTS_WORLD) return &world;
    if (state == D3DTS_VIEW) return &view;
    if (state == D3DTS_PROJECTION) return &projection;
    if (state >= D3DTS_TEXTURE0 && state < D3DTS_TEXTURE0 + stageCount)
        return &textures[state - D3DTS_TEXTURE0];
    return nullptr;
}

}  // namespace

HRESULT GlDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    if (matrix == nullptr) return D3DERR_INVALIDCALL;
    D3DMATRIX* slot = TransformSlot(state, world, view, projection, textureTransforms);
    if (slot == nullptr) return D3DERR_INVALIDCALL;
    // Only world, view and projection are drawn with; the texture transforms are kept.
    const unsigned dirties =
        slot == &world || slot == &view || slot == &projection ? unsigned{dirtyTransform} : 0u;
    if (recording != nullptr) {
        recording->RecordTransform(slot, *matrix, dirties);
        return D3D_OK;
    }
    *slot = *matrix;
    dirty |= dirties;
    return D3D_OK;
}

HRESULT GlDevice::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
    if (matrix == nullptr) return D3DERR_INVALIDCALL;
    D3DMATRIX* slot = TransformSlot(state, world, view, projection, textureTransforms);
    if (slot == nullptr) return D3DERR_INVALIDCALL;
    *matrix = *slot;
    return D3D_OK;
}

HRESULT GlDevice::SetViewport(const D3DVIEWPORT8* newViewport) {
    if (newViewport == nullptr) return D3DERR_INVALIDCALL;
    const D3DVIEWPORT8& v = *newViewport;
    if (v.Width == 0 || v.Height == 0 || v.X + v.Width > parameters.BackBufferWidth ||
        v.Y + v.Height > parameters.BackBufferHeight || v.X > parameters.BackBufferWidth ||
        v.Y > parameters.BackBufferHeight || !(v.MinZ >= 0.0f && v.MinZ <= 1.0f) ||
        !(v.MaxZ >= 0.0f && v.MaxZ <= 1.0f)) {
        return D3DERR_INVALIDCALL;
    }
    if (recording != nullptr) {
        recording->RecordViewport(v);
        return D3D_OK;
    }
    StoreViewport(v);
    return D3D_OK;
}

HRESULT GlDevice::GetViewport(D3DVIEWPORT8* result) {
    if (result == nullptr) return D3DERR_INVALIDCALL;
    *result = viewport;
    return D3D_OK;
}

HRESULT GlDevice::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
    if (stage >= static_cast<DWORD>(stageCount)) return D3DERR_INVALIDCALL;
    if (texture != nullptr && texture->GetType() != D3DRTYPE_TEXTURE) return D3DERR_INVALIDCALL;
    auto* glTexture = static_cast<GlTexture*>(static_cast<IDirect3DTexture8*>(texture));
    // A system-memory texture has no GL texture to draw with: it only feeds UpdateTexture.
    if (glTexture != nullptr && glTexture->Pool() == D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
    if (recording != nullptr) {
        recording->RecordTexture(stage, glTexture);
        return D3D_OK;
    }
    BindTexture(stage, glTexture);
    return D3D_OK;
}

void GlDevice::BindTexture(DWORD stage, GlTexture* texture) {
    if (textures[stage] == texture) return;
    if (stage == 0) dirty |= dirtyTexture | dirtySampling | dirtyShading;
    StateBlock::Hold(textures[stage], texture);
}

HRESULT GlDevice::GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) {
    if (texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (stage >= static_cast<DWORD>(stageCount)) return D3DERR_INVALIDCALL;
    if (textures[stage] != nullptr) {
        textures[stage]->AddRef();
        *texture = textures[stage];
    }
    return D3D_OK;
}

HRESULT GlDevice::SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8* streamData, UINT stride) {
    if (streamNumber != 0) return D3DERR_INVALIDCALL;
    auto* buffer = static_cast<GlVertexBuffer*>(streamData);
    if (recording != nullptr) {
        recording->RecordStreamSource(buffer, stride);
        return D3D_OK;
    }
    BindStreamSource(buffer, stride);
    return D3D_OK;
}

void GlDevice::BindStreamSource(GlVertexBuffer* buffer, UINT stride) {
    StateBlock::Hold(streamSource, buffer);
    streamStride = stride;
    dirty |= dirtyVertices;
}

HRESULT GlDevice::GetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8** streamData, UINT* stride) {
    if (streamData == nullptr || stride == nullptr) return D3DERR_INVALIDCALL;
    *streamData = nullptr;
    *stride = 0;
    if (streamNumber != 0) return D3DERR_INVALIDCALL;
    if (streamSource != nullptr) {
        streamSource->AddRef();
        *streamData = streamSource;
    }
    *stride = streamStride;
    return D3D_OK;
}

HRESULT GlDevice::SetVertexShader(DWORD handle) {
    // Only fixed-function vertex formats: a handle is an FVF code, checked when drawing (0, the
    // value of a new device, comes back here when a caller restores what it saved).
    if (recording != nullptr) {
        recording->RecordVertexShader(handle);
        return D3D_OK;
    }
    vertexShader = handle;
    dirty |= dirtyVertices;
    return D3D_OK;
}

HRESULT GlDevice::GetVertexShader(DWORD* handle) {
    if (handle == nullptr) return D3DERR_INVALIDCALL;
    *handle = vertexShader;
    return D3D_OK;
}

}  // namespace d3d8gl

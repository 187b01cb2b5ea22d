// Render states, texture stage states, transforms, viewport and bindings: stored as Direct3D 8
// holds them (so that Get* returns what Set* stored) and applied to OpenGL as they change.
#include <cstring>

#include "platform/d3d8/gl/device.h"
#include "platform/d3d8/gl/gl_check.h"
#include "platform/d3d8/gl/texture.h"
#include "platform/d3d8/gl/vertex_buffer.h"

namespace d3d8gl {

namespace {

D3DMATRIX Identity() {
    D3DMATRIX m = {};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

}  // namespace

void GlDevice::SetDefaultStates() {
    // Direct3D 8's defaults of a new device.
    renderStates[D3DRS_ZENABLE] = depthFormat != nullptr ? D3DZB_TRUE : D3DZB_FALSE;
    renderStates[D3DRS_FILLMODE] = D3DFILL_SOLID;
    renderStates[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    renderStates[D3DRS_ZWRITEENABLE] = TRUE;
    renderStates[D3DRS_ALPHATESTENABLE] = FALSE;
    renderStates[D3DRS_LASTPIXEL] = TRUE;
    renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    renderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    renderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
    renderStates[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    renderStates[D3DRS_ALPHAREF] = 0;
    renderStates[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    renderStates[D3DRS_DITHERENABLE] = FALSE;
    renderStates[D3DRS_ALPHABLENDENABLE] = FALSE;
    renderStates[D3DRS_FOGENABLE] = FALSE;
    renderStates[D3DRS_SPECULARENABLE] = FALSE;
    renderStates[D3DRS_STENCILENABLE] = FALSE;
    renderStates[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
    renderStates[D3DRS_CLIPPING] = TRUE;
    renderStates[D3DRS_LIGHTING] = TRUE;
    renderStates[D3DRS_AMBIENT] = 0;
    renderStates[D3DRS_COLORVERTEX] = TRUE;
    renderStates[D3DRS_NORMALIZENORMALS] = FALSE;
    renderStates[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
    renderStates[D3DRS_COLORWRITEENABLE] = 0x0F;
    renderStates[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    for (int state = 0; state < renderStateCount; ++state) {
        ApplyRenderState(static_cast<D3DRENDERSTATETYPE>(state), renderStates[state]);
    }

    for (int stage = 0; stage < stageCount; ++stage) {
        DWORD* s = stageStates[stage];
        s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        s[D3DTSS_TEXCOORDINDEX] = static_cast<DWORD>(stage);
        s[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        s[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        s[D3DTSS_BORDERCOLOR] = 0;
        s[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
        s[D3DTSS_MINFILTER] = D3DTEXF_POINT;
        s[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
        s[D3DTSS_MIPMAPLODBIAS] = 0;
        s[D3DTSS_MAXMIPLEVEL] = 0;
        s[D3DTSS_MAXANISOTROPY] = 1;
    }
    ApplyStageState(D3DTSS_COLOROP);
    stageSamplingDirty = samplerDirty = true;

    world = view = projection = Identity();
    for (D3DMATRIX& m : textureTransforms) m = Identity();
    transformDirty = true;
    viewport = {0, 0, parameters.BackBufferWidth, parameters.BackBufferHeight, 0.0f, 1.0f};
    ApplyViewport();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DITHER);
}

void GlDevice::ApplyRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    switch (state) {
        case D3DRS_ZENABLE:
            if (value != D3DZB_FALSE && depthFormat != nullptr) {
                glEnable(GL_DEPTH_TEST);
                ApplyDepthMask();
            } else {
                glDisable(GL_DEPTH_TEST);
            }
            break;
        case D3DRS_ZWRITEENABLE:
            ApplyDepthMask();
            break;
        case D3DRS_ZFUNC:
            glDepthFunc(CompareFunction(value));
            break;
        case D3DRS_FILLMODE:
            // Without polygon modes (ES) each draw looks at the fill mode itself.
            if constexpr (!glEs) glPolygonMode(GL_FRONT_AND_BACK, PolygonMode(value));
            break;
        case D3DRS_CULLMODE:
            // Front faces are clockwise: CCW culls the back faces, CW the front ones.
            if (value == D3DCULL_CW || value == D3DCULL_CCW) {
                glEnable(GL_CULL_FACE);
                glCullFace(value == D3DCULL_CCW ? GL_BACK : GL_FRONT);
            } else {
                glDisable(GL_CULL_FACE);
            }
            break;
        case D3DRS_ALPHABLENDENABLE:
            if (value) {
                glEnable(GL_BLEND);
            } else {
                glDisable(GL_BLEND);
            }
            break;
        case D3DRS_SRCBLEND:
        case D3DRS_DESTBLEND:
            // Given to OpenGL by the next draw that blends.
            break;
        case D3DRS_BLENDOP:
            glBlendEquation(BlendEquation(value));
            break;
        case D3DRS_ALPHATESTENABLE:
        case D3DRS_ALPHAFUNC:
            shading.alphaFunc = renderStates[D3DRS_ALPHATESTENABLE]
                                    ? static_cast<int>(renderStates[D3DRS_ALPHAFUNC])
                                    : D3DCMP_ALWAYS;
            break;
        case D3DRS_ALPHAREF:
            shading.alphaRef = static_cast<float>(value & 0xFF);
            break;
        case D3DRS_TEXTUREFACTOR:
            ColorToFloats(value, shading.textureFactor);
            break;
        case D3DRS_LIGHTING:
            // Lighting with no lights and no material leaves transformed vertices black.
            shading.unlitBlack = value ? 1 : 0;
            break;
        case D3DRS_COLORWRITEENABLE:
            glColorMask((value & 4) != 0, (value & 2) != 0, (value & 1) != 0, (value & 8) != 0);
            break;
        case D3DRS_MULTISAMPLEANTIALIAS:
            // ES has no switch: a multisampled target always resolves its samples.
            if constexpr (!glEs) {
                if (value) {
                    glEnable(GL_MULTISAMPLE);
                } else {
                    glDisable(GL_MULTISAMPLE);
                }
            }
            break;
        default:
            break;
    }
}

void GlDevice::ApplyDepthMask() {
    if (renderStates[D3DRS_ZENABLE] == D3DZB_FALSE || depthFormat == nullptr) return;
    const GLboolean mask = renderStates[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE;
    if (mask != appliedDepthMask) {
        glDepthMask(mask);
        appliedDepthMask = mask;
    }
}

HRESULT GlDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    if (static_cast<unsigned>(state) >= static_cast<unsigned>(renderStateCount)) return D3DERR_INVALIDCALL;
    if (renderStates[state] == value) return D3D_OK;
    renderStates[state] = value;
    sourceDrawCurrent = false;
    MakeCurrent();
    ApplyRenderState(state, value);
    return D3D_OK;
}

HRESULT GlDevice::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    if (value == nullptr || static_cast<unsigned>(state) >= static_cast<unsigned>(renderStateCount)) {
        return D3DERR_INVALIDCALL;
    }
    *value = renderStates[state];
    return D3D_OK;
}

void GlDevice::ApplyStageState(D3DTEXTURESTAGESTATETYPE) {
    const DWORD* s = stageStates[0];
    shading.colorOp = static_cast<int>(s[D3DTSS_COLOROP]);
    shading.colorArg1 = static_cast<int>(s[D3DTSS_COLORARG1]);
    shading.colorArg2 = static_cast<int>(s[D3DTSS_COLORARG2]);
    shading.alphaOp = static_cast<int>(s[D3DTSS_ALPHAOP]);
    shading.alphaArg1 = static_cast<int>(s[D3DTSS_ALPHAARG1]);
    shading.alphaArg2 = static_cast<int>(s[D3DTSS_ALPHAARG2]);
}

void GlDevice::ApplySampler() {
    if (stageSamplingDirty) {
        MakeStageSampling();
        stageSamplingDirty = false;
    }
    if (textures[0] != nullptr) textures[0]->Sample(stageSampling);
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
    if (stageStates[stage][type] == value) return D3D_OK;
    stageStates[stage][type] = value;
    sourceDrawCurrent = false;
    if (stage != 0) return D3D_OK;
    MakeCurrent();
    switch (type) {
        case D3DTSS_COLOROP:
        case D3DTSS_COLORARG1:
        case D3DTSS_COLORARG2:
        case D3DTSS_ALPHAOP:
        case D3DTSS_ALPHAARG1:
        case D3DTSS_ALPHAARG2:
            ApplyStageState(type);
            break;
        case D3DTSS_MAGFILTER:
        case D3DTSS_MINFILTER:
        case D3DTSS_MIPFILTER:
        case D3DTSS_ADDRESSU:
        case D3DTSS_ADDRESSV:
        case D3DTSS_BORDERCOLOR:
        case D3DTSS_MAXMIPLEVEL:
        case D3DTSS_MIPMAPLODBIAS:
            stageSamplingDirty = samplerDirty = true;
            break;
        default:
            break;
    }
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
    *slot = *matrix;
    sourceDrawCurrent = false;
    if (slot == &world || slot == &view || slot == &projection) transformDirty = true;
    return D3D_OK;
}

HRESULT GlDevice::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
    if (matrix == nullptr) return D3DERR_INVALIDCALL;
    D3DMATRIX* slot = TransformSlot(state, world, view, projection, textureTransforms);
    if (slot == nullptr) return D3DERR_INVALIDCALL;
    *matrix = *slot;
    return D3D_OK;
}

void GlDevice::ApplyViewport() {
    // Direct3D counts viewport rows from the top, OpenGL from the bottom.
    const int glY =
        static_cast<int>(parameters.BackBufferHeight) - static_cast<int>(viewport.Y + viewport.Height);
    glViewport(static_cast<GLint>(viewport.X), glY, static_cast<GLsizei>(viewport.Width),
               static_cast<GLsizei>(viewport.Height));
    DepthRange(viewport.MinZ, viewport.MaxZ);
    // Pre-transformed vertices are in pixels with Direct3D's pixel centres at integer coordinates,
    // half a pixel before OpenGL's. The extra 1/128 pixel up and left makes edges that fall exactly
    // on pixel centres follow Direct3D's top-left rule.
    constexpr float edgeBias = 1.0f / 128.0f;
    const float width = static_cast<float>(viewport.Width);
    const float height = static_cast<float>(viewport.Height);
    const float backHeight = static_cast<float>(parameters.BackBufferHeight);
    shading.screenToClip[0] = 2.0f / width;
    shading.screenToClip[1] = (0.5f - edgeBias - static_cast<float>(viewport.X)) * 2.0f / width - 1.0f;
    shading.screenToClip[2] = -2.0f / height;
    shading.screenToClip[3] = (backHeight - 0.5f + edgeBias - static_cast<float>(glY)) * 2.0f / height - 1.0f;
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
    viewport = v;
    sourceDrawCurrent = false;
    MakeCurrent();
    ApplyViewport();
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
    if (textures[stage] == glTexture) return D3D_OK;
    sourceDrawCurrent = false;
    if (glTexture != nullptr) glTexture->Bind();
    GlTexture* previous = textures[stage];
    textures[stage] = glTexture;
    if (stage == 0) {
        MakeCurrent();
        // Unit 0 is the only one the device uses, and stays the active one.
        glBindTexture(GL_TEXTURE_2D, glTexture != nullptr ? glTexture->Texture() : 0);
        shading.textureBound = glTexture != nullptr ? 1 : 0;
        samplerDirty = true;
    }
    if (previous != nullptr) previous->Unbind();
    return D3D_OK;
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
    if (buffer != nullptr) buffer->Bind();
    GlVertexBuffer* previous = streamSource;
    streamSource = buffer;
    streamStride = stride;
    sourceDrawCurrent = false;
    if (previous != nullptr) previous->Unbind();
    return D3D_OK;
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
    vertexShader = handle;
    sourceDrawCurrent = false;
    return D3D_OK;
}

HRESULT GlDevice::GetVertexShader(DWORD* handle) {
    if (handle == nullptr) return D3DERR_INVALIDCALL;
    *handle = vertexShader;
    return D3D_OK;
}

}  // namespace d3d8gl

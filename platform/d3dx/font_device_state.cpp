// The font's own render and stage states, and saving and putting back the caller's around a text.
#include "platform/d3dx/font_device_state.h"

namespace d3dx {

namespace {

struct RenderStateValue {
    D3DRENDERSTATETYPE state;
    DWORD value;
};
constexpr RenderStateValue fontRenderStates[FontDeviceState::renderStateCount] = {
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_ZENABLE, D3DZB_FALSE},
    {D3DRS_ZWRITEENABLE, FALSE},
    {D3DRS_ALPHATESTENABLE, FALSE},
    {D3DRS_ALPHABLENDENABLE, TRUE},
    {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    {D3DRS_CULLMODE, D3DCULL_NONE},
    {D3DRS_LIGHTING, FALSE},
};

struct StageStateValue {
    D3DTEXTURESTAGESTATETYPE type;
    DWORD value;
};
// Glyph quads map texels one to one onto pixels, so point filtering reproduces the coverage exactly.
constexpr StageStateValue fontStageStates[FontDeviceState::stageStateCount] = {
    {D3DTSS_COLOROP, D3DTOP_MODULATE},    {D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {D3DTSS_COLORARG2, D3DTA_DIFFUSE},    {D3DTSS_ALPHAOP, D3DTOP_MODULATE},
    {D3DTSS_ALPHAARG1, D3DTA_TEXTURE},    {D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
    {D3DTSS_MINFILTER, D3DTEXF_POINT},    {D3DTSS_MAGFILTER, D3DTEXF_POINT},
    {D3DTSS_MIPFILTER, D3DTEXF_NONE},     {D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP},
    {D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP}, {D3DTSS_TEXCOORDINDEX, 0},
};

}  // namespace

void FontDeviceState::Apply(IDirect3DDevice8* device, IDirect3DTexture8* glyphTexture) {
    // A state the device cannot read back is set all the same and put back as it was read: unknown.
    for (int i = 0; i < renderStateCount; ++i) {
        Saved& saved = renderStates[i];
        bool known = SUCCEEDED(device->GetRenderState(fontRenderStates[i].state, &saved.value));
        saved.changed = !known || saved.value != fontRenderStates[i].value;
        if (saved.changed) {
            device->SetRenderState(fontRenderStates[i].state, fontRenderStates[i].value);
        }
        saved.changed = saved.changed && known;
    }
    for (int i = 0; i < stageStateCount; ++i) {
        Saved& saved = stageStates[i];
        bool known = SUCCEEDED(device->GetTextureStageState(0, fontStageStates[i].type, &saved.value));
        saved.changed = !known || saved.value != fontStageStates[i].value;
        if (saved.changed) {
            device->SetTextureStageState(0, fontStageStates[i].type, fontStageStates[i].value);
        }
        saved.changed = saved.changed && known;
    }

    texture = nullptr;
    if (FAILED(device->GetTexture(0, &texture))) {
        texture = nullptr;
    }
    textureChanged = texture != glyphTexture;
    if (textureChanged) {
        device->SetTexture(0, glyphTexture);
    }

    bool shaderKnown = SUCCEEDED(device->GetVertexShader(&vertexShader.value));
    vertexShader.changed = !shaderKnown || vertexShader.value != fontVertexFormat;
    if (vertexShader.changed) {
        device->SetVertexShader(fontVertexFormat);
    }
    vertexShader.changed = vertexShader.changed && shaderKnown;

    streamData = nullptr;
    streamStride = 0;
    if (FAILED(device->GetStreamSource(0, &streamData, &streamStride))) {
        streamData = nullptr;
        streamStride = 0;
    }
}

void FontDeviceState::Restore(IDirect3DDevice8* device) {
    device->SetStreamSource(0, streamData, streamStride);
    if (streamData != nullptr) {
        streamData->Release();
        streamData = nullptr;
    }
    if (vertexShader.changed) {
        device->SetVertexShader(vertexShader.value);
    }
    if (textureChanged) {
        device->SetTexture(0, texture);
    }
    if (texture != nullptr) {
        texture->Release();
        texture = nullptr;
    }
    for (int i = stageStateCount - 1; i >= 0; --i) {
        if (stageStates[i].changed) {
            device->SetTextureStageState(0, fontStageStates[i].type, stageStates[i].value);
        }
    }
    for (int i = renderStateCount - 1; i >= 0; --i) {
        if (renderStates[i].changed) {
            device->SetRenderState(fontRenderStates[i].state, renderStates[i].value);
        }
    }
}

}  // namespace d3dx

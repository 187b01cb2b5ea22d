// The font's own render and stage states, and saving and putting back the caller's around a text.
#include "platform/d3dx/font_device_state.h"

#include <initializer_list>

namespace d3dx {

namespace {

struct RenderStateValue {
    D3DRENDERSTATETYPE state;
    DWORD value;
};
// Entry i is saved in renderStates[i] and put back from there, so the two arrays share one index.
// renderStateCount fixes the length: an extra pair does not compile until the count is raised, and
// a removed one leaves a zeroed pair at the end until the count is lowered.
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

// Every state the font draws with, set to its own values; recorded into a block, these calls
// make both of the font's blocks.
void SetFontStates(IDirect3DDevice8* device, IDirect3DTexture8* glyphTexture) {
    for (const RenderStateValue& entry : fontRenderStates) device->SetRenderState(entry.state, entry.value);
    for (const StageStateValue& entry : fontStageStates)
        device->SetTextureStageState(0, entry.type, entry.value);
    device->SetTexture(0, glyphTexture);
    device->SetVertexShader(fontVertexFormat);
}

// The token of a block of what `sets` sets; 0 where the device records no blocks.
template <typename Sets>
DWORD RecordBlock(IDirect3DDevice8* device, Sets sets) {
    // Between BeginStateBlock and EndStateBlock the device records Set calls instead of carrying
    // them out, so sets() leaves the caller's current states alone.
    if (FAILED(device->BeginStateBlock())) {
        return 0;
    }
    sets();
    DWORD token = 0;
    if (FAILED(device->EndStateBlock(&token))) {
        return 0;
    }
    return token;
}

}  // namespace

void FontDeviceState::Record(IDirect3DDevice8* device, IDirect3DTexture8* glyphTexture) {
    // Blocks of an earlier call go first, since overwriting their tokens would leave them
    // allocated in the device. The draw block keeps the glyph texture given here, so a different
    // texture needs a new Record.
    Forget(device);
    drawBlock = RecordBlock(device, [&] { SetFontStates(device, glyphTexture); });
    if (drawBlock == 0) {
        return;
    }
    // The caller's block also holds stream 0, which the font's draws leave unset.
    callerBlock = RecordBlock(device, [&] {
        SetFontStates(device, glyphTexture);
        device->SetStreamSource(0, nullptr, 0);
    });
    // Either both tokens are set or neither is: Apply tests only drawBlock and then relies on
    // callerBlock being there.
    if (callerBlock == 0) {
        Forget(device);
    }
}

// Zeroed tokens make a second call do nothing and send the next Apply down the reading path. Do
// not call this between an Apply that used the blocks and its Restore, which still needs
// callerBlock.
void FontDeviceState::Forget(IDirect3DDevice8* device) {
    for (DWORD* token : {&drawBlock, &callerBlock}) {
        if (*token != 0) {
            device->DeleteStateBlock(*token);
            *token = 0;
        }
    }
}

void FontDeviceState::Apply(IDirect3DDevice8* device, IDirect3DTexture8* glyphTexture) {
    // The capture has to come first: once drawBlock is applied, the device holds the font's states
    // and the caller's are gone. If either call fails, ReadAndApply does the work instead.
    if (drawBlock != 0 && SUCCEEDED(device->CaptureStateBlock(callerBlock)) &&
        SUCCEEDED(device->ApplyStateBlock(drawBlock))) {
        usedBlocks = true;
        return;
    }
    usedBlocks = false;
    ReadAndApply(device, glyphTexture);
}

void FontDeviceState::Restore(IDirect3DDevice8* device) {
    // Follows the path the last Apply took, not whether blocks exist now, because the caller's
    // states were kept in only one of the two places.
    if (usedBlocks) {
        device->ApplyStateBlock(callerBlock);
        return;
    }
    RestoreRead(device);
}

void FontDeviceState::ReadAndApply(IDirect3DDevice8* device, IDirect3DTexture8* glyphTexture) {
    // A state the device cannot read back is set all the same and put back as it was read: unknown.
    for (int i = 0; i < renderStateCount; ++i) {
        Saved& saved = renderStates[i];
        bool known = SUCCEEDED(device->GetRenderState(fontRenderStates[i].state, &saved.value));
        // A failed read counts as different, so the font's value is set in any case. A caller with
        // D3DRS_LIGHTING at TRUE gets it set to FALSE and flagged; one already at FALSE costs no
        // Set call here or in RestoreRead.
        saved.changed = !known || saved.value != fontRenderStates[i].value;
        if (saved.changed) {
            device->SetRenderState(fontRenderStates[i].state, fontRenderStates[i].value);
        }
        // From here on the flag means that RestoreRead must put the value back. A state that could
        // not be read loses it, as saved.value then holds nothing of the caller's.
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
    // A successful GetTexture hands over a reference, held until RestoreRead so that the caller's
    // texture survives being unbound in between.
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

    // Stream 0 is read but not set, so it has no changed flag; RestoreRead sets it every time.
    streamData = nullptr;
    streamStride = 0;
    if (FAILED(device->GetStreamSource(0, &streamData, &streamStride))) {
        streamData = nullptr;
        streamStride = 0;
    }
}

void FontDeviceState::RestoreRead(IDirect3DDevice8* device) {
    // Binding comes before Release, because the reference held here may be the last one on the
    // buffer. The texture below follows the same order.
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

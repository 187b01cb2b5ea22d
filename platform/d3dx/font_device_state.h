// The device states the font draws with, and the caller's states it puts back afterwards.
//
// Apply reads back each state the font uses (GetRenderState, GetTextureStageState, GetTexture,
// GetVertexShader, GetStreamSource) and sets the font's own where it differs: alpha blending
// SRCALPHA / INVSRCALPHA, no alpha test, no depth test or depth writes, no culling, solid fill
// (text stays solid while the scene is drawn as a wireframe), no lighting, stage 0 colour and alpha
// MODULATE(texture, diffuse) with point filtering, no mipmaps and clamped addressing, the glyph
// texture and the pre-transformed vertex format. Restore puts back exactly what Apply changed, and
// always stream 0, which DrawPrimitiveUP leaves unset.
//
// Where the device records state blocks, Record makes two once: one that sets the font's states,
// and one of the same states to keep the caller's in. Apply then captures the caller's states into
// the second and applies the first, and Restore applies the second: three calls in place of a Get
// and a Set for each state, with the same states before and after. Forget deletes both; without
// them (a device that refuses state blocks, or before Record) Apply and Restore read and set each
// state as above.
#ifndef LUMAVETH_PLATFORM_D3DX_FONT_DEVICE_STATE_H
#define LUMAVETH_PLATFORM_D3DX_FONT_DEVICE_STATE_H

#include <d3d8.h>

namespace d3dx {

// Position already in pixels (x, y, z, 1/w), colour, texture coordinates: 28 bytes.
constexpr DWORD fontVertexFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

class FontDeviceState {
public:
    static constexpr int renderStateCount = 9;
    static constexpr int stageStateCount = 12;

    FontDeviceState() = default;
    FontDeviceState(const FontDeviceState&) = delete;
    FontDeviceState& operator=(const FontDeviceState&) = delete;

    // Records the two state blocks where the device can; nothing where it cannot.
    void Record(IDirect3DDevice8* device, IDirect3DTexture8* glyphTexture);
    // Deletes them.
    void Forget(IDirect3DDevice8* device);
    void Apply(IDirect3DDevice8* device, IDirect3DTexture8* glyphTexture);
    void Restore(IDirect3DDevice8* device);

private:
    void ReadAndApply(IDirect3DDevice8* device, IDirect3DTexture8* glyphTexture);
    void RestoreRead(IDirect3DDevice8* device);

    DWORD drawBlock = 0;  // 0: none
    DWORD callerBlock = 0;
    bool usedBlocks = false;  // by the last Apply
    struct Saved {
        DWORD value = 0;
        bool changed = false;
    };
    Saved renderStates[renderStateCount];
    Saved stageStates[stageStateCount];
    Saved vertexShader;
    IDirect3DBaseTexture8* texture = nullptr;  // references the Get calls handed out
    bool textureChanged = false;
    IDirect3DVertexBuffer8* streamData = nullptr;
    UINT streamStride = 0;
};

}  // namespace d3dx

#endif

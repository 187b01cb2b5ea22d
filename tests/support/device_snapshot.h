// Everything a caller can read back from a device about the states a text is drawn with: the
// render states, the states of texture stages 0 and 1, stage 0's texture, the vertex shader and
// stream 0 (the references the Get calls hand out released again).
#ifndef LUMAVETH_TESTS_SUPPORT_DEVICE_SNAPSHOT_H
#define LUMAVETH_TESTS_SUPPORT_DEVICE_SNAPSHOT_H

#include <d3d8.h>
#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace test_support {

// Reads a device's current state into a plain value, so that a test can take one before and one
// after some drawing and compare the two with ==. The two lists decide which states are read; a
// state missing from them can change without the comparison noticing.
constexpr D3DRENDERSTATETYPE snapshotRenderStates[] = {
    D3DRS_ZENABLE,          D3DRS_FILLMODE,
    D3DRS_SHADEMODE,        D3DRS_ZWRITEENABLE,
    D3DRS_ALPHATESTENABLE,  D3DRS_LASTPIXEL,
    D3DRS_SRCBLEND,         D3DRS_DESTBLEND,
    D3DRS_CULLMODE,         D3DRS_ZFUNC,
    D3DRS_ALPHAREF,         D3DRS_ALPHAFUNC,
    D3DRS_DITHERENABLE,     D3DRS_ALPHABLENDENABLE,
    D3DRS_FOGENABLE,        D3DRS_SPECULARENABLE,
    D3DRS_STENCILENABLE,    D3DRS_TEXTUREFACTOR,
    D3DRS_CLIPPING,         D3DRS_LIGHTING,
    D3DRS_AMBIENT,          D3DRS_COLORVERTEX,
    D3DRS_NORMALIZENORMALS, D3DRS_MULTISAMPLEANTIALIAS,
    D3DRS_COLORWRITEENABLE, D3DRS_BLENDOP,
};
constexpr D3DTEXTURESTAGESTATETYPE snapshotStageStates[] = {
    D3DTSS_COLOROP,   D3DTSS_COLORARG1,     D3DTSS_COLORARG2,     D3DTSS_ALPHAOP,
    D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2,     D3DTSS_TEXCOORDINDEX, D3DTSS_ADDRESSU,
    D3DTSS_ADDRESSV,  D3DTSS_BORDERCOLOR,   D3DTSS_MAGFILTER,     D3DTSS_MINFILTER,
    D3DTSS_MIPFILTER, D3DTSS_MIPMAPLODBIAS, D3DTSS_MAXMIPLEVEL,   D3DTSS_MAXANISOTROPY,
};

// The pointers serve as identities only: Snapshot has given its references back, so they must not
// be dereferenced or released through this struct. Equality compares addresses, not the contents
// of a texture or vertex buffer.
struct DeviceSnapshot {
    std::map<int, DWORD> renderStates;
    std::map<std::pair<int, int>, DWORD> stageStates;
    IDirect3DBaseTexture8* texture = nullptr;
    DWORD vertexShader = 0;
    IDirect3DVertexBuffer8* stream = nullptr;
    UINT stride = 0;

    bool operator==(const DeviceSnapshot&) const = default;
};

inline DeviceSnapshot Snapshot(IDirect3DDevice8* device) {
    DeviceSnapshot snapshot;
    for (D3DRENDERSTATETYPE state : snapshotRenderStates) {
        // The map entry is made, as 0, before the call fills it. EXPECT rather than ASSERT,
        // because ASSERT's bare return does not compile in a function that returns a value.
        EXPECT_EQ(device->GetRenderState(state, &snapshot.renderStates[state]), D3D_OK);
    }
    for (int stage = 0; stage < 2; ++stage) {
        for (D3DTEXTURESTAGESTATETYPE type : snapshotStageStates) {
            EXPECT_EQ(device->GetTextureStageState(stage, type, &snapshot.stageStates[{stage, type}]),
                      D3D_OK);
        }
    }
    device->GetTexture(0, &snapshot.texture);
    // GetTexture added a reference; without this Release each snapshot would leave one behind, and
    // a test's final count would not reach 0.
    if (snapshot.texture) snapshot.texture->Release();
    device->GetVertexShader(&snapshot.vertexShader);
    device->GetStreamSource(0, &snapshot.stream, &snapshot.stride);
    if (snapshot.stream) snapshot.stream->Release();
    return snapshot;
}

}  // namespace test_support

#endif

// A recorded state block of the OpenGL device: the states set between BeginStateBlock and
// EndStateBlock, each with the value it was last recorded or captured with.
//
// Each entry carries the device's own slot of its state and the dirty categories (gl_state.h) that
// setting it makes dirty, both worked out when it is recorded, so that applying or capturing a
// block is one pass over its entries with no look-ups. Textures
// and the stream source are held as device bindings (device_child.h): a block keeps them alive
// without showing in their reference counts, as the device's own bindings do.
#ifndef LUMAVETH_PLATFORM_D3D8_GL_STATE_BLOCK_H
#define LUMAVETH_PLATFORM_D3D8_GL_STATE_BLOCK_H

#include <d3d8.h>

#include <type_traits>
#include <vector>

namespace d3d8gl {

class GlTexture;
class GlVertexBuffer;

struct StateBlock {
    // A render state or a texture stage state.
    struct Value {
        DWORD* slot;  // the device's
        DWORD value;
        unsigned dirties;
    };
    struct Texture {
        DWORD stage;
        GlTexture* texture;  // a binding, or null
    };
    struct Transform {
        D3DMATRIX* slot;  // the device's
        D3DMATRIX matrix;
        unsigned dirties;
    };

    StateBlock() = default;
    StateBlock(const StateBlock&) = delete;
    StateBlock& operator=(const StateBlock&) = delete;
    // Gives up the bindings it holds.
    ~StateBlock();

    void RecordValue(DWORD* slot, DWORD value, unsigned dirties);
    void RecordTexture(DWORD stage, GlTexture* texture);
    void RecordTransform(D3DMATRIX* slot, const D3DMATRIX& matrix, unsigned dirties);
    void RecordViewport(const D3DVIEWPORT8& value);
    void RecordVertexShader(DWORD handle);
    void RecordStreamSource(GlVertexBuffer* buffer, UINT stride);

    // Holds `resource` (a GlTexture or a GlVertexBuffer, or null) in place of what `slot` held.
    template <typename Resource>
    static void Hold(Resource*& slot, std::type_identity_t<Resource>* resource);

    std::vector<Value> values;
    std::vector<Texture> textures;
    std::vector<Transform> transforms;
    bool hasViewport = false;
    D3DVIEWPORT8 viewport = {};
    bool hasVertexShader = false;
    DWORD vertexShader = 0;
    bool hasStreamSource = false;
    GlVertexBuffer* streamSource = nullptr;  // a binding, or null
    UINT streamStride = 0;
};

}  // namespace d3d8gl

#endif

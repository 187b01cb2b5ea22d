// Recorded state blocks: BeginStateBlock turns the Set calls into a record of the states they set
// (nothing reaches the device's state meanwhile), EndStateBlock hands the record out as a token,
// CaptureStateBlock refreshes its values from the device's state and ApplyStateBlock sets them as
// the Set calls would, marking the same dirty categories (the states equal to the device's mark
// nothing, so OpenGL hears nothing of them).
//
// As with Direct3D 8: one block is recorded at a time; a block is neither applied nor captured
// while one is being recorded; a token that names no block (never handed out, deleted) is an
// invalid call, but applying token 0 succeeds and does nothing; Get calls while recording answer
// the device's state, and draws and clears draw with it. CreateStateBlock, the predefined sets of
// states, is refused.
#include <new>

#include "platform/d3d8/gl/device.h"
#include "platform/d3d8/gl/state_block.h"

namespace d3d8gl {

StateBlock* GlDevice::FindStateBlock(DWORD token) const {
    if (token == 0 || token > stateBlocks.size()) return nullptr;
    return stateBlocks[token - 1];
}

void GlDevice::DeleteStateBlocks() {
    delete recording;
    recording = nullptr;
    for (StateBlock*& block : stateBlocks) {
        StateBlock* deleted = block;
        block = nullptr;
        delete deleted;
    }
    stateBlocks.clear();
}

HRESULT GlDevice::BeginStateBlock() {
    if (recording != nullptr) return D3DERR_INVALIDCALL;
    recording = new (std::nothrow) StateBlock;
    return recording != nullptr ? D3D_OK : E_OUTOFMEMORY;
}

HRESULT GlDevice::EndStateBlock(DWORD* token) {
    if (token == nullptr || recording == nullptr) return D3DERR_INVALIDCALL;
    // Tokens of deleted blocks are handed out again, as Direct3D's handles are.
    DWORD index = 0;
    while (index < stateBlocks.size() && stateBlocks[index] != nullptr) ++index;
    if (index == stateBlocks.size()) stateBlocks.push_back(nullptr);
    stateBlocks[index] = recording;
    recording = nullptr;
    *token = index + 1;
    // A caller records the states it is going to draw with (the font does as it is made): their
    // program is made now rather than at the draw.
    PrepareProgram(stateBlocks[index], nullptr);
    return D3D_OK;
}

HRESULT GlDevice::ApplyStateBlock(DWORD token) {
    // Token 0, which no block has, applies nothing and succeeds.
    if (token == 0) return D3D_OK;
    const StateBlock* block = FindStateBlock(token);
    if (block == nullptr || recording != nullptr) return D3DERR_INVALIDCALL;
    for (const StateBlock::Value& entry : block->values) {
        if (*entry.slot == entry.value) continue;
        *entry.slot = entry.value;
        dirty |= entry.dirties;
    }
    for (const StateBlock::Texture& entry : block->textures) BindTexture(entry.stage, entry.texture);
    for (const StateBlock::Transform& entry : block->transforms) {
        *entry.slot = entry.matrix;
        dirty |= entry.dirties;
    }
    if (block->hasViewport) StoreViewport(block->viewport);
    if (block->hasVertexShader) {
        vertexShader = block->vertexShader;
        dirty |= dirtyVertices;
    }
    if (block->hasStreamSource) BindStreamSource(block->streamSource, block->streamStride);
    return D3D_OK;
}

HRESULT GlDevice::CaptureStateBlock(DWORD token) {
    StateBlock* block = FindStateBlock(token);
    if (block == nullptr || recording != nullptr) return D3DERR_INVALIDCALL;
    for (StateBlock::Value& entry : block->values) entry.value = *entry.slot;
    for (StateBlock::Texture& entry : block->textures) StateBlock::Hold(entry.texture, textures[entry.stage]);
    for (StateBlock::Transform& entry : block->transforms) entry.matrix = *entry.slot;
    if (block->hasViewport) block->viewport = viewport;
    if (block->hasVertexShader) block->vertexShader = vertexShader;
    if (block->hasStreamSource) {
        StateBlock::Hold(block->streamSource, streamSource);
        block->streamStride = streamStride;
    }
    return D3D_OK;
}

HRESULT GlDevice::DeleteStateBlock(DWORD token) {
    StateBlock* block = FindStateBlock(token);
    if (block == nullptr) return D3DERR_INVALIDCALL;
    stateBlocks[token - 1] = nullptr;
    // What it held may go with it.
    delete block;
    return D3D_OK;
}

HRESULT GlDevice::CreateStateBlock(D3DSTATEBLOCKTYPE, DWORD* token) {
    if (token != nullptr) *token = 0;
    return D3DERR_INVALIDCALL;
}

}  // namespace d3d8gl

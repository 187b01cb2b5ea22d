// What a recorded state block holds: recording keeps the last value of each state, and the
// bindings of its textures and stream source.
#include "platform/d3d8/gl/state_block.h"

#include "platform/d3d8/gl/texture.h"
#include "platform/d3d8/gl/vertex_buffer.h"

namespace d3d8gl {

namespace {

// The entry of `entries` that `same` picks, appended when there is none.
template <typename Entry, typename Same>
Entry& EntryFor(std::vector<Entry>& entries, Same same, const Entry& fresh) {
    // The returned reference points into the vector, so it holds only until the next append.
    for (Entry& entry : entries) {
        if (same(entry)) return entry;
    }
    entries.push_back(fresh);
    return entries.back();
}

}  // namespace

// Only textures and the stream source are bindings to give up; the slots in values and transforms
// belong to the device.
StateBlock::~StateBlock() {
    for (Texture& entry : textures) Hold(entry.texture, nullptr);
    Hold(streamSource, nullptr);
}

// Binds the new resource before unbinding the old, and updates the slot in between, so the slot
// never names a resource whose binding is already gone. The second parameter is not deduced, which
// lets callers pass nullptr.
template <typename Resource>
void StateBlock::Hold(Resource*& slot, std::type_identity_t<Resource>* resource) {
    if (slot == resource) return;
    if (resource != nullptr) resource->Bind();
    Resource* previous = slot;
    slot = resource;
    if (previous != nullptr) previous->Unbind();
}

// The template's body is in this source file, so other files can link only against these two
// instantiations.
template void StateBlock::Hold(GlTexture*& slot, GlTexture* resource);
template void StateBlock::Hold(GlVertexBuffer*& slot, GlVertexBuffer* resource);

// Recording 1 and then 2 for one slot leaves a single entry with 2; `dirties` is kept from the
// first call.
void StateBlock::RecordValue(DWORD* slot, DWORD value, unsigned dirties) {
    EntryFor(values, [&](const Value& e) { return e.slot == slot; }, {slot, 0, dirties}).value = value;
}

void StateBlock::RecordTexture(DWORD stage, GlTexture* texture) {
    // A fresh entry starts at null so that Hold has no earlier binding to drop.
    Texture& entry = EntryFor(textures, [&](const Texture& e) { return e.stage == stage; }, {stage, nullptr});
    Hold(entry.texture, texture);
}

void StateBlock::RecordTransform(D3DMATRIX* slot, const D3DMATRIX& matrix, unsigned dirties) {
    EntryFor(transforms, [&](const Transform& e) { return e.slot == slot; }, {slot, {}, dirties}).matrix =
        matrix;
}

void StateBlock::RecordViewport(const D3DVIEWPORT8& value) {
    hasViewport = true;
    viewport = value;
}

void StateBlock::RecordVertexShader(DWORD handle) {
    hasVertexShader = true;
    vertexShader = handle;
}

void StateBlock::RecordStreamSource(GlVertexBuffer* buffer, UINT stride) {
    // The flag tells a recorded null buffer from a stream source that was never recorded.
    hasStreamSource = true;
    Hold(streamSource, buffer);
    streamStride = stride;
}

}  // namespace d3d8gl

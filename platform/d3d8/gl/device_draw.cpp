// DrawPrimitive from the stream source and DrawPrimitiveUP from the caller's memory, each through a
// vertex array of its own, laid out from the flexible vertex format.
#include <cstring>

#include "platform/d3d8/gl/device.h"
#include "platform/d3d8/gl/gl_check.h"
#include "platform/d3d8/gl/state_block.h"
#include "platform/d3d8/gl/texture.h"
#include "platform/d3d8/gl/vertex_buffer.h"

namespace d3d8gl {

namespace {

struct VertexLayout {
    bool valid = false;
    bool pretransformed = false;
    UINT size = 0;
    UINT diffuseOffset = 0;   // 0: no diffuse colour
    UINT texCoordOffset = 0;  // 0: no texture coordinates
};

VertexLayout LayoutOf(DWORD fvf) {
    VertexLayout layout;
    const DWORD position = fvf & D3DFVF_POSITION_MASK;
    if (position == D3DFVF_XYZ) {
        layout.size = 12;
    } else if (position == D3DFVF_XYZRHW) {
        layout.size = 16;
        layout.pretransformed = true;
    } else {
        return layout;
    }
    if (fvf & D3DFVF_NORMAL) layout.size += 12;
    if (fvf & D3DFVF_DIFFUSE) {
        layout.diffuseOffset = layout.size;
        layout.size += 4;
    }
    if (fvf & D3DFVF_SPECULAR) layout.size += 4;
    const DWORD texCount = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if (texCount > 0) layout.texCoordOffset = layout.size;
    layout.size += texCount * 8;
    layout.valid = true;
    return layout;
}

void Multiply(const D3DMATRIX& a, const D3DMATRIX& b, D3DMATRIX* out) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            out->m[row][column] = a.m[row][0] * b.m[0][column] + a.m[row][1] * b.m[1][column] +
                                  a.m[row][2] * b.m[2][column] + a.m[row][3] * b.m[3][column];
        }
    }
}

}  // namespace

void GlDevice::BindVertexLayout(VertexArrayState& state, GLuint buffer, GLintptr offset, UINT stride) {
    gl.BindVertexArray(state.array);
    if (buffer == state.buffer && offset == state.offset && stride == state.stride &&
        vertexShader == state.fvf) {
        return;
    }
    const VertexLayout layout = LayoutOf(vertexShader);
    gl.BindArrayBuffer(buffer);
    const auto at = [offset](UINT field) { return reinterpret_cast<const void*>(offset + field); };
    glEnableVertexAttribArray(positionAttribute);
    glVertexAttribPointer(positionAttribute, layout.pretransformed ? 4 : 3, GL_FLOAT, GL_FALSE,
                          static_cast<GLsizei>(stride), at(0));
    if (layout.diffuseOffset != 0) {
        // D3DCOLOR is B, G, R, A in memory.
        glEnableVertexAttribArray(diffuseAttribute);
        // ES reads them as R, G, B, A and its shaders swap them back.
        glVertexAttribPointer(diffuseAttribute, glEs ? 4 : GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE,
                              static_cast<GLsizei>(stride), at(layout.diffuseOffset));
    } else {
        // Without a colour of its own a vertex is opaque white.
        glDisableVertexAttribArray(diffuseAttribute);
        glVertexAttrib4f(diffuseAttribute, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (layout.texCoordOffset != 0) {
        glEnableVertexAttribArray(texCoordAttribute);
        glVertexAttribPointer(texCoordAttribute, 2, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              at(layout.texCoordOffset));
    } else {
        glDisableVertexAttribArray(texCoordAttribute);
        glVertexAttrib4f(texCoordAttribute, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    state.buffer = buffer;
    state.offset = offset;
    state.stride = stride;
    state.fvf = vertexShader;
}

void GlDevice::ForgetVertexBuffer(GLuint buffer) {
    if (gl.sourceArray.buffer == buffer) gl.sourceArray.buffer = 0;
    gl.ForgetArrayBuffer(buffer);
    dirty |= dirtyVertices;
}

void GlDevice::PrepareProgram(const StateBlock* block, GlTexture* texture) {
    if constexpr (!glEs) return;
    // The states a draw would find: the device's, with the block's over them for the moment.
    DWORD keptRenderStates[renderStateCount];
    DWORD keptStageStates[stageCount][stageStateCount];
    std::memcpy(keptRenderStates, renderStates, sizeof renderStates);
    std::memcpy(keptStageStates, stageStates, sizeof stageStates);
    GlTexture* const keptTexture = textures[0];
    const ShadingState keptShading = shading;
    DWORD fvf = vertexShader;
    if (block != nullptr) {
        for (const StateBlock::Value& entry : block->values) *entry.slot = entry.value;
        for (const StateBlock::Texture& entry : block->textures) {
            if (entry.stage == 0) textures[0] = entry.texture;
        }
        if (block->hasVertexShader) fvf = block->vertexShader;
    }
    if (texture != nullptr) textures[0] = texture;
    MakeShading();
    ShadingState wanted = shading;
    const VertexLayout layout = LayoutOf(fvf);
    wanted.pretransformed = layout.valid && layout.pretransformed ? 1 : 0;
    wanted.vertexDiffuse = layout.valid && layout.diffuseOffset != 0 ? 1 : 0;
    shading = keptShading;
    textures[0] = keptTexture;
    std::memcpy(renderStates, keptRenderStates, sizeof renderStates);
    std::memcpy(stageStates, keptStageStates, sizeof stageStates);
    MakeCurrent();
    program.Prepare(wanted);
}

HRESULT GlDevice::Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, VertexArrayState& array, GLuint buffer,
                       UINT stride, GLint firstVertex) {
    GLenum mode = GL_TRIANGLES;
    GLsizei count = 0;
    if (!VertexCount(type, primitiveCount, &mode, &count)) return D3DERR_INVALIDCALL;
    const VertexLayout layout = LayoutOf(vertexShader);
    if (!layout.valid || stride < layout.size) return D3DERR_INVALIDCALL;
    MakeCurrent();
    BindVertexLayout(array, buffer, 0, stride);
    if (dirty & dirtySampling) {
        MakeStageSampling();
        if (textures[0] != nullptr) textures[0]->Sample(stageSampling);
    }
    if (dirty & dirtyShading) MakeShading();
    shading.pretransformed = layout.pretransformed ? 1 : 0;
    shading.vertexDiffuse = layout.diffuseOffset != 0 ? 1 : 0;
    if (dirty & dirtyTransform) {
        D3DMATRIX worldView;
        D3DMATRIX worldViewProjection;
        Multiply(world, view, &worldView);
        Multiply(worldView, projection, &worldViewProjection);
        std::memcpy(shading.worldViewProjection, &worldViewProjection, sizeof shading.worldViewProjection);
    }
    program.Upload(shading);
    if (&array == &gl.sourceArray) {
        // Everything is set up for the stream source: its next draws join the queue as they are.
        dirty = 0;
        QueueDraw(mode, firstVertex, count);
        return D3D_OK;
    }
    // The next draw from the stream source binds its own vertex array again.
    dirty = dirtyVertices;
    DrawVertices(mode, firstVertex, count);
    D3D8GL_CHECK();
    return D3D_OK;
}

void GlDevice::QueueDraw(GLenum mode, GLint first, GLsizei count) {
    // Drawn unfilled without a polygon mode, a draw goes at once: the fill mode it is drawn with
    // may change before the queue is sent (the queue holds solid draws only).
    if (glEs && renderStates[D3DRS_FILLMODE] != D3DFILL_SOLID) {
        MakeCurrent();
        DrawUnfilled(mode, first, count);
        return;
    }
    // MakeCurrent sends what is queued: a full queue, or one of another primitive type, goes first.
    if (queuedDraws == maxQueuedDraws || (queuedDraws != 0 && mode != queuedMode)) MakeCurrent();
    queuedMode = mode;
    queuedFirst[queuedDraws] = first;
    queuedCount[queuedDraws] = count;
    ++queuedDraws;
}

void GlDevice::SendQueuedDraws() {
    const int draws = queuedDraws;
    queuedDraws = 0;
    if (draws == 1) {
        glDrawArrays(queuedMode, queuedFirst[0], queuedCount[0]);
    } else if constexpr (glEs) {
        for (int i = 0; i < draws; ++i) glDrawArrays(queuedMode, queuedFirst[i], queuedCount[i]);
    } else {
        glMultiDrawArrays(queuedMode, queuedFirst, queuedCount, draws);
    }
    D3D8GL_CHECK();
}

HRESULT GlDevice::DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex, UINT primitiveCount) {
    if (!inScene || streamSource == nullptr || streamStride == 0) return D3DERR_INVALIDCALL;
    GLenum mode = GL_TRIANGLES;
    GLsizei count = 0;
    if (!VertexCount(primitiveType, primitiveCount, &mode, &count)) return D3DERR_INVALIDCALL;
    const unsigned long long end =
        (static_cast<unsigned long long>(startVertex) + static_cast<unsigned long long>(count)) *
        streamStride;
    if (end > streamSource->Length()) return D3DERR_INVALIDCALL;
    if (dirty == 0) {
        // The last draw came from the stream source and nothing has changed since: the layout, the
        // shading program and its uniforms, the sampling and every state OpenGL has are the ones
        // it set up, and the draw joins the queue.
        QueueDraw(mode, static_cast<GLint>(startVertex), count);
        return D3D_OK;
    }
    // The buffer's vertices are addressed from its start, so all bands of a mesh share one layout.
    return Draw(primitiveType, primitiveCount, gl.sourceArray, streamSource->Buffer(), streamStride,
                static_cast<GLint>(startVertex));
}

HRESULT GlDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount,
                                  const void* vertexStreamZeroData, UINT vertexStreamZeroStride) {
    if (!inScene || vertexStreamZeroData == nullptr || vertexStreamZeroStride == 0) return D3DERR_INVALIDCALL;
    GLenum mode = GL_TRIANGLES;
    GLsizei count = 0;
    if (!VertexCount(primitiveType, primitiveCount, &mode, &count)) return D3DERR_INVALIDCALL;
    const GLsizeiptr size = static_cast<GLsizeiptr>(count) * vertexStreamZeroStride;
    MakeCurrent();
    gl.BindArrayBuffer(streamingBuffer);
    // One streaming buffer written front to back; when it is full it is orphaned (the driver keeps
    // the old storage for draws in flight) and only grows when one draw does not fit. Each draw
    // starts on a whole vertex, so that its vertex array keeps pointing at the buffer's start and
    // only the first vertex of the draw moves.
    const GLsizeiptr vertexStride = static_cast<GLsizeiptr>(vertexStreamZeroStride);
    streamingOffset = (streamingOffset + vertexStride - 1) / vertexStride * vertexStride;
    if (streamingOffset + size > streamingCapacity) {
        if (size > streamingCapacity) {
            while (streamingCapacity < size) streamingCapacity *= 2;
        }
        glBufferData(GL_ARRAY_BUFFER, streamingCapacity, nullptr, GL_STREAM_DRAW);
        streamingOffset = 0;
    }
    const GLintptr offset = streamingOffset;
    // Unsynchronised: the range was never written since the last orphaning, so no draw in flight
    // reads it. glBufferSubData would make llvmpipe wait for the previous frame's drawing first.
    void* target =
        glMapBufferRange(GL_ARRAY_BUFFER, offset, size,
                         GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (target != nullptr) {
        std::memcpy(target, vertexStreamZeroData, static_cast<std::size_t>(size));
        glUnmapBuffer(GL_ARRAY_BUFFER);
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, offset, size, vertexStreamZeroData);
    }
    streamingOffset = offset + size;
    HRESULT hr = Draw(primitiveType, primitiveCount, gl.streamingArray, streamingBuffer,
                      vertexStreamZeroStride, static_cast<GLint>(offset / vertexStride));
    // D3D8 leaves no stream source set after a DrawPrimitiveUP.
    if (streamSource != nullptr) BindStreamSource(nullptr, 0);
    return hr;
}

}  // namespace d3d8gl

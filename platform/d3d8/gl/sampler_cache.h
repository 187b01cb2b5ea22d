// Stage 0's sampling (filters, addressing, border, mip level and bias) as OpenGL sampler objects,
// one per combination in use, so that a change of texture stage states costs one glBindSampler at
// the next draw instead of re-sending every parameter each time a stage state changes.
#ifndef LUMAVETH_D3D8_GL_SAMPLER_CACHE_H
#define LUMAVETH_D3D8_GL_SAMPLER_CACHE_H

#include <epoxy/gl.h>

namespace d3d8gl {

struct SamplerSettings {
    GLint minFilter = GL_NEAREST;
    GLint magFilter = GL_NEAREST;
    GLint wrapS = GL_REPEAT;
    GLint wrapT = GL_REPEAT;
    float border[4] = {};
    float minLod = 0;
    float lodBias = 0;
    bool operator==(const SamplerSettings&) const = default;
};

class SamplerCache {
public:
    // Binds to unit 0 the sampler with these settings, made (or an old one re-set) when none has
    // them yet.
    void Bind(const SamplerSettings& settings);
    void Destroy();

private:
    struct Entry {
        SamplerSettings settings;
        GLuint sampler = 0;
    };
    static constexpr int maxSamplers = 8;
    Entry entries[maxSamplers];
    int entryCount = 0;
    int nextReused = 0;
    GLuint bound = 0;
};

}  // namespace d3d8gl

#endif

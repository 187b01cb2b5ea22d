/*
 * Finds or makes the sampler object for a set of settings and binds it to unit 0. A linear search
 * over the entries decides whether parameters must be sent, and a separate check against the last
 * bound name decides whether a bind call is needed.
 */
#include "platform/d3d8/gl/sampler_cache.h"

namespace d3d8gl {

namespace {

void Send(GLuint sampler, const SamplerSettings& s) {
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, s.minFilter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, s.magFilter);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, s.wrapS);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, s.wrapT);
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, s.border);
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, s.minLod);
    glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, s.lodBias);
}

}  // namespace

void SamplerCache::Bind(const SamplerSettings& settings) {
    Entry* found = nullptr;
    for (int i = 0; i < entryCount && found == nullptr; ++i) {
        if (entries[i].settings == settings) found = &entries[i];
    }
    if (found == nullptr) {
        if (entryCount < maxSamplers) {
            found = &entries[entryCount++];
            glGenSamplers(1, &found->sampler);
        } else {
            // All in use: the oldest takes the new settings.
            found = &entries[nextReused];
            // Slots are reused in turn, 0 to 7 and back to 0, however recently each was used.
            nextReused = (nextReused + 1) % maxSamplers;
        }
        found->settings = settings;
        Send(found->sampler, settings);
    }
    // A reused sampler that is still bound needs no new bind: its changed parameters apply at
    // once.
    if (found->sampler != bound) {
        glBindSampler(0, found->sampler);
        bound = found->sampler;
    }
}

void SamplerCache::Destroy() {
    for (int i = 0; i < entryCount; ++i) glDeleteSamplers(1, &entries[i].sampler);
    *this = SamplerCache{};
}

}  // namespace d3d8gl

// Stage 0's sampling (filters, addressing, border, mip level and bias) as parameters of the texture
// drawn with it. Each texture keeps what it was last given, so that a frame that draws two textures
// with sampling of their own (the sphere's, the font's) sends nothing once each has its own; a
// sampler object per combination would cost a glBindSampler at each change of texture instead.
#ifndef LUMAVETH_PLATFORM_D3D8_GL_TEXTURE_SAMPLING_H
#define LUMAVETH_PLATFORM_D3D8_GL_TEXTURE_SAMPLING_H

#include <epoxy/gl.h>

namespace d3d8gl {

struct SamplerSettings {
    // OpenGL's own for a new texture.
    GLint minFilter = GL_NEAREST_MIPMAP_LINEAR;
    GLint magFilter = GL_LINEAR;
    GLint wrapS = GL_REPEAT;
    GLint wrapT = GL_REPEAT;
    float border[4] = {};
    float minLod = -1000.0f;
    float lodBias = 0;
    bool operator==(const SamplerSettings&) const = default;
};

// Gives the texture bound to GL_TEXTURE_2D of the active unit the settings where they differ from
// those it has.
void SendSampling(const SamplerSettings& has, const SamplerSettings& wanted);

}  // namespace d3d8gl

#endif

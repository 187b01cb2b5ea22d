/*
 * Sends sampling settings to the texture bound to GL_TEXTURE_2D on the active unit, with one GL
 * call for each setting that differs and none where they agree. It neither binds the texture nor
 * records what was sent: the caller binds first and stores the wanted settings afterwards, as
 * GlTexture::Sample does.
 */
#include "platform/d3d8/gl/texture_sampling.h"

#include "platform/d3d8/gl/gl_dialect.h"

#include <cstring>

namespace d3d8gl {

void SendSampling(const SamplerSettings& has, const SamplerSettings& wanted) {
    if (wanted.minFilter != has.minFilter)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, wanted.minFilter);
    if (wanted.magFilter != has.magFilter)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, wanted.magFilter);
    if (wanted.wrapS != has.wrapS) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wanted.wrapS);
    if (wanted.wrapT != has.wrapT) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wanted.wrapT);
    // ES 3.0 has neither a border colour (its border addressing clamps to the edge) nor a LOD bias.
    if (!glEs && std::memcmp(wanted.border, has.border, sizeof wanted.border) != 0) {
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, wanted.border);
    }
    if (wanted.minLod != has.minLod) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_LOD, wanted.minLod);
    if (!glEs && wanted.lodBias != has.lodBias)
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, wanted.lodBias);
}

}  // namespace d3d8gl

// What the OpenGL implementation under the device can hold: sizes, sample counts, clip control.
#ifndef LUMAVETH_PLATFORM_D3D8_GL_GL_LIMITS_H
#define LUMAVETH_PLATFORM_D3D8_GL_GL_LIMITS_H

#include <epoxy/gl.h>

namespace d3d8gl {

struct GlLimits {
    bool valid = false;
    int maxTextureSize = 0;
    int maxRenderbufferSize = 0;
    int maxViewportWidth = 0;
    int maxViewportHeight = 0;
    int maxSamples = 0;
    bool clipControl = false;        // glClipControl: depth 0..1 without a remap in the shader
    bool textureStorage = false;     // glTexStorage2D: a texture's whole chain in one allocation
    bool exactSampleCounts = false;  // sampleCounts lists what GL_RGBA8 renderbuffers really get
    int sampleCountCount = 0;
    int sampleCounts[16] = {};
};

// Queries the context that is current on this thread.
GlLimits QueryCurrentGlLimits();

// True when renderbuffers of exactly that many samples (2..16) can be had, or for 0 (none).
bool SupportsSampleCount(const GlLimits& limits, int samples);

// The limits of this machine's OpenGL, measured once with a hidden window and a context of its
// own (the Direct3D object answers its Check* and caps questions before any device exists).
// Invalid when no context can be made. Whatever context was current stays current.
const GlLimits& ProbedGlLimits();

}  // namespace d3d8gl

#endif

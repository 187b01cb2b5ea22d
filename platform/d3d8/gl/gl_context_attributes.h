// The one GL configuration of the stand-in: 3.3 core, double buffered RGB 888, no alpha, depth 24,
// stencil 8, no multisample (Direct3D multisampling is done in offscreen targets).
#ifndef LUMAVETH_D3D8_GL_GL_CONTEXT_ATTRIBUTES_H
#define LUMAVETH_D3D8_GL_GL_CONTEXT_ATTRIBUTES_H

namespace d3d8gl {

// Sets SDL's GL attributes; they apply to windows and contexts created afterwards.
void SetGlContextAttributes();

}  // namespace d3d8gl

#endif

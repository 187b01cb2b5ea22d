// The fixed-function state that the device's one GLSL program takes as uniforms.
#ifndef LUMAVETH_D3D8_GL_SHADING_STATE_H
#define LUMAVETH_D3D8_GL_SHADING_STATE_H

#include <epoxy/gl.h>

namespace d3d8gl {

// Vertex attribute locations of the program.
enum AttributeLocation : GLuint { kPositionAttribute = 0, kDiffuseAttribute = 1, kTexCoordAttribute = 2 };

struct ShadingState {
    float worldViewProjection[16] = {};  // D3D row-major, v * World * View * Projection
    float screenToClip[4] = {};          // pre-transformed x, y to clip: x * [0] + [1], y * [2] + [3]
    int pretransformed = 0;              // D3DFVF_XYZRHW
    int remapDepth = 0;                  // no glClipControl: clip z 0..1 becomes -1..1 in the shader
    int unlitBlack = 0;                  // lighting on, no lights, no material: black
    int textureBound = 0;
    int colorOp = 0, colorArg1 = 0, colorArg2 = 0;
    int alphaOp = 0, alphaArg1 = 0, alphaArg2 = 0;
    float textureFactor[4] = {};
    int alphaFunc = 0;  // D3DCMP_*, ALWAYS while the alpha test is off
    float alphaRef = 0;
};

// The program and what was last sent to it, so that only changed uniforms travel.
class ShaderProgram {
public:
    bool Create();
    void Destroy();
    void Use() const { glUseProgram(program); }
    void Upload(const ShadingState& state);

private:
    GLuint program = 0;
    ShadingState sent;
    bool sentValid = false;
    GLint worldViewProjection = -1, screenToClip = -1, pretransformed = -1, remapDepth = -1, unlitBlack = -1,
          textureBound = -1, colorStage = -1, alphaStage = -1, textureFactor = -1, alphaFunc = -1,
          alphaRef = -1, stageTexture = -1;
};

}  // namespace d3d8gl

#endif

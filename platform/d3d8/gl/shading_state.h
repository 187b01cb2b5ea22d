// The fixed-function state that the device's GLSL programs are made from.
#ifndef LUMAVETH_PLATFORM_D3D8_GL_SHADING_STATE_H
#define LUMAVETH_PLATFORM_D3D8_GL_SHADING_STATE_H

#include <epoxy/gl.h>

namespace d3d8gl {

// Vertex attribute locations of the program.
enum AttributeLocation : GLuint { positionAttribute = 0, diffuseAttribute = 1, texCoordAttribute = 2 };

struct ShadingState {
    float worldViewProjection[16] = {};  // D3D row-major, v * World * View * Projection
    float screenToClip[4] = {};          // pre-transformed x, y to clip: x * [0] + [1], y * [2] + [3]
    int pretransformed = 0;              // D3DFVF_XYZRHW
    int remapDepth = 0;                  // no glClipControl: clip z 0..1 becomes -1..1 in the shader
    int unlitBlack = 0;                  // lighting on, no lights, no material: black
    int textureBound = 0;
    int vertexDiffuse = 0;  // the vertices carry a diffuse colour (D3DFVF_DIFFUSE)
    int colorOp = 0, colorArg1 = 0, colorArg2 = 0;
    int alphaOp = 0, alphaArg1 = 0, alphaArg2 = 0;
    int alphaFunc = 0;  // D3DCMP_*, ALWAYS while the alpha test is off
    float alphaRef = 0;
};

// The programs and what was last sent to each, so that only changed uniforms travel.
//
// The fixed-function choices (pre-transformed or not, the stage 0 operations and arguments, the
// alpha test on or off, ...) are compiled into the GLSL as constants, one program per combination
// in use, rather than tested per fragment: llvmpipe runs the fragment shader on the CPU, and an
// uber-shader's branches and its unconditional discard cost the sphere a sixth of its frame rate.
// A program needs the first draw with its combination; later draws only look it up. Prepare makes
// one ahead of its first draw (the ES dialect does, where reading a new program's status waits for
// the GPU process to finish everything sent before, such as a large texture's upload).
class ShaderProgram {
public:
    // Makes the program of the device's starting state, with clip depth remapped or not.
    bool Create(int remapDepth);
    void Destroy();
    void Upload(const ShadingState& state);
    // Makes the program of this state if there is none yet and the table has room.
    void Prepare(const ShadingState& state);

private:
    struct Key {
        int pretransformed, remapDepth, unlitBlack, textureBound;
        int colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
        int alphaTest, vertexDiffuse;
        bool operator==(const Key&) const = default;
    };
    struct Variant {
        Key key = {};
        GLuint program = 0;
        GLint worldViewProjection = -1, screenToClip = -1, alphaFunc = -1, alphaRef = -1;
        ShadingState sent;
        bool sentValid = false;
    };
    static Key KeyOf(const ShadingState& state);
    Variant* Find(const Key& key);
    bool Compile(const Key& key, Variant& variant);

    static constexpr int maxVariants = 16;
    Variant variants[maxVariants];
    int variantCount = 0;
    int nextEvicted = 0;
    Variant* current = nullptr;
};

}  // namespace d3d8gl

#endif

// The one GLSL 330 program that does Direct3D 8's fixed-function work for this program: transform
// (or pre-transformed screen positions), diffuse colour, texture stage 0 and the alpha test.
#include <cstring>

#include "platform/d3d8/gl/gl_check.h"
#include "platform/d3d8/gl/shading_state.h"

namespace d3d8gl {

namespace {

const char* const kVertexSource = R"(#version 330 core
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 diffuse;
layout(location = 2) in vec2 texCoord;
uniform mat4 worldViewProjection;
uniform vec4 screenToClip;
uniform bool pretransformed;
uniform bool remapDepth;
uniform bool unlitBlack;
out vec4 vertexColor;
out vec2 vertexTexCoord;
void main() {
    vec4 clip;
    if (pretransformed) {
        // Screen pixels, z 0..1 and 1/w: undo the divide so that texturing stays perspective-correct.
        float w = position.w > 0.0 ? 1.0 / position.w : 1.0;
        vec2 ndc = vec2(position.x * screenToClip.x + screenToClip.y,
                        position.y * screenToClip.z + screenToClip.w);
        float z = remapDepth ? position.z * 2.0 - 1.0 : position.z;
        clip = vec4(ndc, z, 1.0) * w;
    } else {
        clip = worldViewProjection * vec4(position.xyz, 1.0);
        if (remapDepth) clip.z = clip.z * 2.0 - clip.w;
    }
    gl_Position = clip;
    vertexColor = (unlitBlack && !pretransformed) ? vec4(0.0) : diffuse;
    vertexTexCoord = texCoord;
}
)";

// Texture operations and arguments carry their D3DTOP_* and D3DTA_* values.
const char* const kFragmentSource = R"(#version 330 core
in vec4 vertexColor;
in vec2 vertexTexCoord;
uniform sampler2D stageTexture;
uniform bool textureBound;
uniform ivec3 colorStage;
uniform ivec3 alphaStage;
uniform vec4 textureFactor;
uniform int alphaFunc;
uniform float alphaRef;
out vec4 fragmentColor;

vec4 Argument(int argument, vec4 texel) {
    int select = argument & 15;
    vec4 value = select == 2 ? texel : (select == 3 ? textureFactor : vertexColor);
    if ((argument & 0x20) != 0) value = vec4(value.a);
    if ((argument & 0x10) != 0) value = vec4(1.0) - value;
    return value;
}

vec4 Combine(int op, vec4 first, vec4 second) {
    if (op == 2) return first;
    if (op == 3) return second;
    if (op == 5) return first * second * 2.0;
    if (op == 6) return first * second * 4.0;
    if (op == 7) return first + second;
    return first * second;
}

bool PassesAlphaTest(float alpha) {
    float a = floor(alpha * 255.0 + 0.5);
    if (alphaFunc == 1) return false;
    if (alphaFunc == 2) return a < alphaRef;
    if (alphaFunc == 3) return a == alphaRef;
    if (alphaFunc == 4) return a <= alphaRef;
    if (alphaFunc == 5) return a > alphaRef;
    if (alphaFunc == 6) return a != alphaRef;
    if (alphaFunc == 7) return a >= alphaRef;
    return true;
}

void main() {
    // With no texture set (or the stage disabled) the stage passes the diffuse colour on.
    vec4 result = vertexColor;
    if (textureBound && colorStage.x != 1) {
        vec4 texel = texture(stageTexture, vertexTexCoord);
        result.rgb = Combine(colorStage.x, Argument(colorStage.y, texel), Argument(colorStage.z, texel)).rgb;
        if (alphaStage.x != 1)
            result.a = Combine(alphaStage.x, Argument(alphaStage.y, texel), Argument(alphaStage.z, texel)).a;
    }
    result = clamp(result, 0.0, 1.0);
    if (!PassesAlphaTest(result.a)) discard;
    fragmentColor = result;
}
)";

}  // namespace

bool ShaderProgram::Create() {
    GLuint vertexShader = CompileShader(GL_VERTEX_SHADER, kVertexSource, "vertex");
    GLuint fragmentShader = CompileShader(GL_FRAGMENT_SHADER, kFragmentSource, "fragment");
    if (vertexShader != 0 && fragmentShader != 0) {
        program = LinkProgram(vertexShader, fragmentShader, "fixed-function");
    }
    if (vertexShader != 0) glDeleteShader(vertexShader);
    if (fragmentShader != 0) glDeleteShader(fragmentShader);
    if (program == 0) return false;
    worldViewProjection = glGetUniformLocation(program, "worldViewProjection");
    screenToClip = glGetUniformLocation(program, "screenToClip");
    pretransformed = glGetUniformLocation(program, "pretransformed");
    remapDepth = glGetUniformLocation(program, "remapDepth");
    unlitBlack = glGetUniformLocation(program, "unlitBlack");
    textureBound = glGetUniformLocation(program, "textureBound");
    colorStage = glGetUniformLocation(program, "colorStage");
    alphaStage = glGetUniformLocation(program, "alphaStage");
    textureFactor = glGetUniformLocation(program, "textureFactor");
    alphaFunc = glGetUniformLocation(program, "alphaFunc");
    alphaRef = glGetUniformLocation(program, "alphaRef");
    stageTexture = glGetUniformLocation(program, "stageTexture");
    glUseProgram(program);
    glUniform1i(stageTexture, 0);
    sentValid = false;
    return true;
}

void ShaderProgram::Destroy() {
    if (program != 0) glDeleteProgram(program);
    program = 0;
    sentValid = false;
}

void ShaderProgram::Upload(const ShadingState& state) {
    bool all = !sentValid;
    auto changed = [&](const void* a, const void* b, std::size_t size) {
        return all || std::memcmp(a, b, size) != 0;
    };
    if (changed(state.worldViewProjection, sent.worldViewProjection, sizeof state.worldViewProjection)) {
        // D3D keeps rows in memory; read as GLSL's columns they give the transpose, which is what
        // turns v * M into M * v.
        glUniformMatrix4fv(worldViewProjection, 1, GL_FALSE, state.worldViewProjection);
    }
    if (changed(state.screenToClip, sent.screenToClip, sizeof state.screenToClip)) {
        glUniform4fv(screenToClip, 1, state.screenToClip);
    }
    if (all || state.pretransformed != sent.pretransformed) glUniform1i(pretransformed, state.pretransformed);
    if (all || state.remapDepth != sent.remapDepth) glUniform1i(remapDepth, state.remapDepth);
    if (all || state.unlitBlack != sent.unlitBlack) glUniform1i(unlitBlack, state.unlitBlack);
    if (all || state.textureBound != sent.textureBound) glUniform1i(textureBound, state.textureBound);
    if (all || state.colorOp != sent.colorOp || state.colorArg1 != sent.colorArg1 ||
        state.colorArg2 != sent.colorArg2) {
        glUniform3i(colorStage, state.colorOp, state.colorArg1, state.colorArg2);
    }
    if (all || state.alphaOp != sent.alphaOp || state.alphaArg1 != sent.alphaArg1 ||
        state.alphaArg2 != sent.alphaArg2) {
        glUniform3i(alphaStage, state.alphaOp, state.alphaArg1, state.alphaArg2);
    }
    if (changed(state.textureFactor, sent.textureFactor, sizeof state.textureFactor)) {
        glUniform4fv(textureFactor, 1, state.textureFactor);
    }
    if (all || state.alphaFunc != sent.alphaFunc) glUniform1i(alphaFunc, state.alphaFunc);
    if (all || state.alphaRef != sent.alphaRef) glUniform1f(alphaRef, state.alphaRef);
    sent = state;
    sentValid = true;
}

}  // namespace d3d8gl

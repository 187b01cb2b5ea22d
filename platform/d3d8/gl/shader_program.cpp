// The GLSL 330 (or GLSL ES 300) programs that do Direct3D 8's fixed-function work for this program: transform
// (or pre-transformed screen positions), diffuse colour, texture stage 0 and the alpha test. Each combination
// of those choices in use is a program of its own, with the choices as constants.
#include <cstdio>
#include <cstring>

#include <d3d8types.h>

#include "platform/d3d8/gl/gl_check.h"
#include "platform/d3d8/gl/gl_dialect.h"
#include "platform/d3d8/gl/shading_state.h"

namespace d3d8gl {

namespace {

// The sources follow the preamble (the dialect's version line and precision, gl_dialect.h, and the
// Direct3D constants) and the #define lines of a program's choices.
const char* const vertexSource = R"(
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 diffuse;
layout(location = 2) in vec2 texCoord;
uniform mat4 worldViewProjection;
uniform vec4 screenToClip;
const bool pretransformed = PRETRANSFORMED != 0;
const bool remapDepth = REMAP_DEPTH != 0;
const bool unlitBlack = UNLIT_BLACK != 0;
#if VERTEX_DIFFUSE
out vec4 vertexColor;
#endif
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
#if VERTEX_DIFFUSE
    vertexColor = (unlitBlack && !pretransformed) ? vec4(0.0) : (SWAP_DIFFUSE != 0 ? diffuse.bgra : diffuse);
#endif
    vertexTexCoord = texCoord;
}
)";

// Texture operations, arguments and alpha test functions carry their D3DTOP_*, D3DTA_* and
// D3DCMP_* values, defined ahead of the source from the C++ constants of the same names.
const char* const fragmentSource = R"(
#if VERTEX_DIFFUSE
in vec4 vertexColor;
#else
// Vertices without a colour of their own are white (black when lit without lights): a constant,
// which saves interpolating a colour for every pixel.
const vec4 vertexColor = (UNLIT_BLACK != 0 && PRETRANSFORMED == 0) ? vec4(0.0) : vec4(1.0);
#endif
in vec2 vertexTexCoord;
uniform sampler2D stageTexture;
const bool textureBound = TEXTURE_BOUND != 0;
const ivec3 colorStage = ivec3(COLOR_OP, COLOR_ARG1, COLOR_ARG2);
const ivec3 alphaStage = ivec3(ALPHA_OP, ALPHA_ARG1, ALPHA_ARG2);
uniform int alphaFunc;
uniform float alphaRef;
out vec4 fragmentColor;

// At stage 0 the current colour is the diffuse one.
vec4 Argument(int argument, vec4 texel) { return argument == D3DTA_TEXTURE ? texel : vertexColor; }

vec4 Combine(int op, vec4 first, vec4 second) {
    if (op == D3DTOP_SELECTARG1) return first;
    if (op == D3DTOP_SELECTARG2) return second;
    if (op == D3DTOP_MODULATE2X) return first * second * 2.0;
    if (op == D3DTOP_ADD) return first + second;
    return first * second;
}

bool PassesAlphaTest(float alpha) {
    float a = floor(alpha * 255.0 + 0.5);
    if (alphaFunc == D3DCMP_NEVER) return false;
    if (alphaFunc == D3DCMP_LESS) return a < alphaRef;
    if (alphaFunc == D3DCMP_EQUAL) return a == alphaRef;
    if (alphaFunc == D3DCMP_LESSEQUAL) return a <= alphaRef;
    if (alphaFunc == D3DCMP_GREATER) return a > alphaRef;
    if (alphaFunc == D3DCMP_NOTEQUAL) return a != alphaRef;
    if (alphaFunc == D3DCMP_GREATEREQUAL) return a >= alphaRef;
    return true;
}

void main() {
    // With no texture set (or the stage disabled) the stage passes the diffuse colour on.
    vec4 result = vertexColor;
    if (textureBound && colorStage.x != D3DTOP_DISABLE) {
        vec4 texel = texture(stageTexture, vertexTexCoord);
        result.rgb = Combine(colorStage.x, Argument(colorStage.y, texel), Argument(colorStage.z, texel)).rgb;
        if (alphaStage.x != D3DTOP_DISABLE)
            result.a = Combine(alphaStage.x, Argument(alphaStage.y, texel), Argument(alphaStage.z, texel)).a;
    }
    // Texels and vertex colours lie in 0..1, and so do selections and products of them: only the
    // adding and scaling operations can leave that range.
    if (colorStage.x == D3DTOP_MODULATE2X || colorStage.x == D3DTOP_ADD || alphaStage.x == D3DTOP_MODULATE2X ||
        alphaStage.x == D3DTOP_ADD) {
        result = clamp(result, 0.0, 1.0);
    }
#if ALPHA_TEST
    if (!PassesAlphaTest(result.a)) discard;
#endif
    fragmentColor = result;
}
)";

// The first line of every source: the one place that names the GLSL dialect.

// The version line, then the Direct3D constants the sources name as #define lines.
int WritePreamble(char* out, std::size_t size) {
    return std::snprintf(
        out, size,
        "%s#define D3DTOP_DISABLE %d\n#define D3DTOP_SELECTARG1 %d\n#define D3DTOP_SELECTARG2 %d\n"
        "#define D3DTOP_MODULATE2X %d\n#define D3DTOP_ADD %d\n#define D3DTA_TEXTURE %d\n"
        "#define D3DCMP_NEVER %d\n#define D3DCMP_LESS %d\n#define D3DCMP_EQUAL %d\n#define D3DCMP_LESSEQUAL "
        "%d\n"
        "#define D3DCMP_GREATER %d\n#define D3DCMP_NOTEQUAL %d\n#define D3DCMP_GREATEREQUAL %d\n",
        ShaderPreamble(), D3DTOP_DISABLE, D3DTOP_SELECTARG1, D3DTOP_SELECTARG2, D3DTOP_MODULATE2X, D3DTOP_ADD,
        D3DTA_TEXTURE, D3DCMP_NEVER, D3DCMP_LESS, D3DCMP_EQUAL, D3DCMP_LESSEQUAL, D3DCMP_GREATER,
        D3DCMP_NOTEQUAL, D3DCMP_GREATEREQUAL);
}

}  // namespace

ShaderProgram::Key ShaderProgram::KeyOf(const ShadingState& state) {
    Key key = {};
    key.pretransformed = state.pretransformed;
    key.remapDepth = state.remapDepth;
    key.unlitBlack = state.unlitBlack;
    key.textureBound = state.textureBound;
    key.vertexDiffuse = state.vertexDiffuse;
    // Without a texture the stage passes the diffuse colour on: its operations do not matter.
    if (state.textureBound) {
        key.colorOp = state.colorOp;
        key.colorArg1 = state.colorArg1;
        key.colorArg2 = state.colorArg2;
        key.alphaOp = state.alphaOp;
        key.alphaArg1 = state.alphaArg1;
        key.alphaArg2 = state.alphaArg2;
    }
    key.alphaTest = state.alphaFunc != D3DCMP_ALWAYS ? 1 : 0;
    return key;
}

bool ShaderProgram::Compile(const Key& key, Variant& variant) {
    char defines[1024];
    const int preamble = WritePreamble(defines, sizeof defines);
    std::snprintf(
        defines + preamble, sizeof defines - static_cast<std::size_t>(preamble),
        "#define PRETRANSFORMED %d\n#define REMAP_DEPTH %d\n#define UNLIT_BLACK %d\n"
        "#define TEXTURE_BOUND %d\n#define COLOR_OP %d\n#define COLOR_ARG1 %d\n#define COLOR_ARG2 %d\n"
        "#define ALPHA_OP %d\n#define ALPHA_ARG1 %d\n#define ALPHA_ARG2 %d\n#define ALPHA_TEST %d\n"
        "#define VERTEX_DIFFUSE %d\n",
        key.pretransformed, key.remapDepth, key.unlitBlack, key.textureBound, key.colorOp, key.colorArg1,
        key.colorArg2, key.alphaOp, key.alphaArg1, key.alphaArg2, key.alphaTest, key.vertexDiffuse);
    GLuint vertexShader = CompileShader(GL_VERTEX_SHADER, defines, vertexSource, "vertex");
    GLuint fragmentShader = CompileShader(GL_FRAGMENT_SHADER, defines, fragmentSource, "fragment");
    GLuint program = 0;
    if (vertexShader != 0 && fragmentShader != 0) {
        program = LinkProgram(vertexShader, fragmentShader, "fixed-function");
    }
    if (vertexShader != 0) glDeleteShader(vertexShader);
    if (fragmentShader != 0) glDeleteShader(fragmentShader);
    if (program == 0) return false;
    variant = Variant{};
    variant.key = key;
    variant.program = program;
    variant.worldViewProjection = glGetUniformLocation(program, "worldViewProjection");
    variant.screenToClip = glGetUniformLocation(program, "screenToClip");
    variant.alphaFunc = glGetUniformLocation(program, "alphaFunc");
    variant.alphaRef = glGetUniformLocation(program, "alphaRef");
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "stageTexture"), 0);
    current = &variant;
    return true;
}

void ShaderProgram::Prepare(const ShadingState& state) {
    const Key key = KeyOf(state);
    for (int i = 0; i < variantCount; ++i) {
        if (variants[i].key == key) return;
    }
    // A program made ahead never evicts one (a full table is left as it is). The new program is
    // left in use, which `current` says: the next Upload goes back to the one it needs.
    if (variantCount < maxVariants) Find(key);
}

ShaderProgram::Variant* ShaderProgram::Find(const Key& key) {
    for (int i = 0; i < variantCount; ++i) {
        if (variants[i].key == key) return &variants[i];
    }
    // A new combination: a free slot, or the oldest program makes room.
    Variant* slot = nullptr;
    if (variantCount < maxVariants) {
        slot = &variants[variantCount++];
    } else {
        slot = &variants[nextEvicted];
        nextEvicted = (nextEvicted + 1) % maxVariants;
        if (current == slot) current = nullptr;
        glDeleteProgram(slot->program);
        *slot = Variant{};
    }
    if (!Compile(key, *slot)) {
        // Keep the slot's key out of the way of later searches.
        slot->key.pretransformed = -1;
        return nullptr;
    }
    return slot;
}

bool ShaderProgram::Create(int remapDepth) {
    // The device's starting state: a failure to build that one means no usable OpenGL.
    ShadingState initial;
    initial.remapDepth = remapDepth;
    initial.colorOp = D3DTOP_MODULATE;
    initial.colorArg1 = D3DTA_TEXTURE;
    initial.colorArg2 = D3DTA_CURRENT;
    initial.alphaOp = D3DTOP_SELECTARG1;
    initial.alphaArg1 = D3DTA_TEXTURE;
    initial.alphaArg2 = D3DTA_CURRENT;
    initial.alphaFunc = D3DCMP_ALWAYS;
    return Find(KeyOf(initial)) != nullptr;
}

void ShaderProgram::Destroy() {
    for (int i = 0; i < variantCount; ++i) {
        if (variants[i].program != 0) glDeleteProgram(variants[i].program);
        variants[i] = Variant{};
    }
    variantCount = 0;
    nextEvicted = 0;
    current = nullptr;
}

void ShaderProgram::Upload(const ShadingState& state) {
    // Draws in a row with nothing changed between them (the sphere's strips) need no look-up: the
    // program in use was made from this very state and has all of it (the state is 4-byte fields
    // only, so it has no padding for the comparison to trip on).
    if (current != nullptr && current->sentValid && std::memcmp(&current->sent, &state, sizeof state) == 0) {
        return;
    }
    Variant* variant = Find(KeyOf(state));
    if (variant == nullptr) return;
    if (variant != current) {
        glUseProgram(variant->program);
        current = variant;
    }
    const bool all = !variant->sentValid;
    const ShadingState& sent = variant->sent;
    // A uniform the program's choices compiled out (location -1) is not sent at all.
    auto changed = [&](GLint location, const void* a, const void* b, std::size_t size) {
        return location >= 0 && (all || std::memcmp(a, b, size) != 0);
    };
    if (changed(variant->worldViewProjection, state.worldViewProjection, sent.worldViewProjection,
                sizeof state.worldViewProjection)) {
        // D3D keeps rows in memory; read as GLSL's columns they give the transpose, which is what
        // turns v * M into M * v.
        glUniformMatrix4fv(variant->worldViewProjection, 1, GL_FALSE, state.worldViewProjection);
    }
    if (changed(variant->screenToClip, state.screenToClip, sent.screenToClip, sizeof state.screenToClip)) {
        glUniform4fv(variant->screenToClip, 1, state.screenToClip);
    }
    if (changed(variant->alphaFunc, &state.alphaFunc, &sent.alphaFunc, sizeof state.alphaFunc)) {
        glUniform1i(variant->alphaFunc, state.alphaFunc);
    }
    if (changed(variant->alphaRef, &state.alphaRef, &sent.alphaRef, sizeof state.alphaRef)) {
        glUniform1f(variant->alphaRef, state.alphaRef);
    }
    variant->sent = state;
    variant->sentValid = true;
}

}  // namespace d3d8gl

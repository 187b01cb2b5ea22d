#include "platform/d3d8/gl/gl_check.h"

#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "platform/d3d8/gl/gl_dialect.h"

namespace d3d8gl {

namespace {

// GL_CONTEXT_LOST has no case and gets the default text; the hexadecimal code printed beside it
// still identifies it.
const char* ErrorName(GLenum error) {
    switch (error) {
        case GL_INVALID_ENUM:
            return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE:
            return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION:
            return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY:
            return "GL_OUT_OF_MEMORY";
        default:
            return "unknown GL error";
    }
}

// A lost context reports GL_CONTEXT_LOST forever: the loops that read errors are bounded.
constexpr int maxErrorsRead = 16;

// Prints a shader's info log when it did not compile; true when it did.
bool ReportCompileStatus(GLuint shader, const char* name) {
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) return true;
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "d3d8 (OpenGL): the %s shader does not compile (GLSL %s):\n%s\n", name,
                 reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION)), log);
    return false;
}

}  // namespace

bool CheckGlErrors(const char* file, int line) {
    bool clean = true;
    for (int i = 0; i < maxErrorsRead; ++i) {
        GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        std::fprintf(stderr, "d3d8 (OpenGL): %s (0x%04x) at %s:%d\n", ErrorName(error), error, file, line);
        clean = false;
    }
    return clean;
}

void DiscardGlErrors() {
    // The condition itself reads and clears one error per pass, so the body has nothing to do.
    for (int i = 0; i < maxErrorsRead && glGetError() != GL_NO_ERROR; ++i) {
    }
}

bool GlContextLost() {
#ifdef __EMSCRIPTEN__
    return emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context()) != EM_FALSE;
#else
    return false;
#endif
}

GLuint CompileShader(GLenum stage, const char* source, const char* name) {
    return CompileShader(stage, "", source, name);
}

GLuint CompileShader(GLenum stage, const char* preamble, const char* source, const char* name) {
    GLuint shader = glCreateShader(stage);
    const char* parts[2] = {preamble, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    // In a browser every status read waits for the GPU process to finish all that was sent before:
    // ES reads only the program's, after the link, and a stage's own status only when that failed.
    if constexpr (glEs) return shader;
    if (ReportCompileStatus(shader, name)) return shader;
    glDeleteShader(shader);
    return 0;
}

GLuint LinkProgram(GLuint vertexShader, GLuint fragmentShader, const char* name) {
    GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    glDetachShader(program, vertexShader);
    glDetachShader(program, fragmentShader);
    if (linked == GL_TRUE) return program;
    // A stage that did not compile makes the link fail; its own log says why.
    if constexpr (glEs) {
        ReportCompileStatus(vertexShader, "vertex");
        ReportCompileStatus(fragmentShader, "fragment");
    }
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    std::fprintf(stderr, "d3d8 (OpenGL): the %s program does not link:\n%s\n", name, log);
    glDeleteProgram(program);
    return 0;
}

}  // namespace d3d8gl

/*
 * Reports OpenGL failures on stderr and builds shaders and programs. Error reading drains OpenGL's
 * pending errors up to a fixed bound, either printing or dropping them. Compiling and linking
 * follow one pattern: create the object, check its status, and on failure print the log, delete
 * the object and return 0, so a failed build leaves nothing to free.
 */
#include "platform/d3d8/gl/gl_check.h"

#include <cstdio>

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

GLuint CompileShader(GLenum stage, const char* source, const char* name) {
    return CompileShader(stage, "", source, name);
}

GLuint CompileShader(GLenum stage, const char* preamble, const char* source, const char* name) {
    GLuint shader = glCreateShader(stage);
    const char* parts[2] = {preamble, source};
    // OpenGL joins the two strings in order, so a #version line in the preamble comes first, as
    // GLSL requires. The null lengths mean both must be null-terminated.
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) return shader;
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "d3d8 (OpenGL): the %s shader does not compile (GLSL %s):\n%s\n", name,
                 reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION)), log);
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
    // Detaching does not affect the linked program, and it lets the shaders be freed as soon as
    // the caller deletes them. They are not deleted here, even when linking fails.
    glDetachShader(program, vertexShader);
    glDetachShader(program, fragmentShader);
    if (linked == GL_TRUE) return program;
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    std::fprintf(stderr, "d3d8 (OpenGL): the %s program does not link:\n%s\n", name, log);
    glDeleteProgram(program);
    return 0;
}

}  // namespace d3d8gl

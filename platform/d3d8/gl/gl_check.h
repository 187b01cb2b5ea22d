// GL error checks (debug builds) and shader logs (always).
#ifndef LUMAVETH_PLATFORM_D3D8_GL_GL_CHECK_H
#define LUMAVETH_PLATFORM_D3D8_GL_GL_CHECK_H

#include <epoxy/gl.h>

namespace d3d8gl {

// Prints every pending GL error with the place that found it; true when there was none.
bool CheckGlErrors(const char* file, int line);
// Forgets the pending GL errors, so that the next glGetError tells of what follows.
void DiscardGlErrors();
// Whether the browser has lost the WebGL context, as far as it knows so far, without waiting for
// the GPU process (false outside a browser). WebGL loses the context where OpenGL would report
// GL_OUT_OF_MEMORY.
bool GlContextLost();

// Compiles one shader stage; on failure prints its info log and returns 0. The ES dialect does not
// read the stage's status (in a browser each read waits for the GPU process): a stage that failed
// makes LinkProgram fail, which then prints the stage's log.
GLuint CompileShader(GLenum stage, const char* source, const char* name);
// The same for a source that follows a preamble (the #version line and #define lines).
GLuint CompileShader(GLenum stage, const char* preamble, const char* source, const char* name);
// Links two stages; on failure prints the program's info log and returns 0.
GLuint LinkProgram(GLuint vertexShader, GLuint fragmentShader, const char* name);

}  // namespace d3d8gl

#ifdef NDEBUG
#define D3D8GL_CHECK() ((void)0)
#else
#define D3D8GL_CHECK() ((void)::d3d8gl::CheckGlErrors(__FILE__, __LINE__))
#endif

#endif

// OpenGL for the OpenGL device in the browser: WebGL 2, which is OpenGL ES 3.0, under the header
// name the device includes on the desktop (libepoxy's). The device speaks its ES dialect there
// (gl_dialect.h); this header adds only what that dialect still names:
// - the desktop enumerants its tables carry, with their desktop values, so that the tables
//   compile; the ES dialect uploads and reads in formats ES has and never sends the others
// - the desktop calls ES has under another name (glClearDepthf, glDepthRangef)
// - glMultiDrawArrays, which core WebGL 2 lacks, as the draws one after another
// - buffer mapping, which WebGL 2 lacks: mapping fails, and the device writes with glBufferSubData
// - the two version queries of libepoxy the device makes, answered for WebGL 2, which has texture
//   storage and no clip control
#ifndef LUMAVETH_PLATFORM_WIN32_WEB_GL_API_EPOXY_GL_H
#define LUMAVETH_PLATFORM_WIN32_WEB_GL_API_EPOXY_GL_H

#include <GLES3/gl3.h>

#include <cstring>

#define GL_BGRA 0x80E1
#define GL_UNSIGNED_SHORT_4_4_4_4_REV 0x8365
#define GL_UNSIGNED_SHORT_1_5_5_5_REV 0x8366
#define GL_UNSIGNED_INT_8_8_8_8_REV 0x8367
#define GL_TEXTURE_SWIZZLE_RGBA 0x8E46
#define GL_CLAMP_TO_BORDER 0x812D
#define GL_TEXTURE_BORDER_COLOR 0x1004
#define GL_TEXTURE_LOD_BIAS 0x8501
#define GL_MULTISAMPLE 0x809D
// The default framebuffer's colour buffer is GL_BACK in ES.
#define GL_BACK_LEFT GL_BACK
#define GL_DEPTH_COMPONENT32 0x81A7
#define GL_CONTEXT_LOST 0x0507
#define GL_POINT 0x1B00
#define GL_LINE 0x1B01
#define GL_FILL 0x1B02
#define GL_LOWER_LEFT 0x8CA1
#define GL_ZERO_TO_ONE 0x935F
#define GL_MAP_UNSYNCHRONIZED_BIT 0x0020

// ES has no polygon mode: the ES dialect draws edges instead and never calls this (declared only,
// so that a call would not link).
void glPolygonMode(GLenum face, GLenum mode);

inline void glClearDepth(double depth) { glClearDepthf(static_cast<GLfloat>(depth)); }
inline void glDepthRange(double nearZ, double farZ) {
    glDepthRangef(static_cast<GLfloat>(nearZ), static_cast<GLfloat>(farZ));
}

inline void glMultiDrawArrays(GLenum mode, const GLint* first, const GLsizei* count, GLsizei drawCount) {
    for (GLsizei i = 0; i < drawCount; ++i) glDrawArrays(mode, first[i], count[i]);
}

inline void* glMapBufferRange(GLenum, GLintptr, GLsizeiptr, GLbitfield) { return nullptr; }
inline GLboolean glUnmapBuffer(GLenum) { return GL_FALSE; }

// ES has no clip control: the device remaps depth in its shaders and never calls this.
inline void glClipControl(GLenum, GLenum) {}

inline int epoxy_gl_version() { return 30; }
inline bool epoxy_has_gl_extension(const char* name) {
    // WebGL 2 answers the internal format query for GL_SAMPLES only, not GL_NUM_SAMPLE_COUNTS.
    return std::strcmp(name, "GL_ARB_texture_storage") == 0;
}

#endif

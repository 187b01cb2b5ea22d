// OpenGL for the OpenGL device in the browser: WebGL 2, which is OpenGL ES 3.0, under the header
// name the device includes on the desktop (libepoxy's). The device speaks its ES dialect there
// (gl_dialect.h); this header adds only what that dialect still names:
// - the desktop enumerants and calls its desktop branches name (declared only: the ES dialect
//   never sends them, and a call would not link)
// - buffer mapping, which WebGL 2 lacks (ES 3.0 has it): mapping fails, and the device writes with
//   glBufferSubData
// - the two version queries of libepoxy the device makes, answered for ES 3.0 without extensions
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
#define GL_BACK_LEFT 0x0402
#define GL_DEPTH_COMPONENT32 0x81A7
#define GL_CONTEXT_LOST 0x0507
#define GL_POINT 0x1B00
#define GL_LINE 0x1B01
#define GL_FILL 0x1B02
#define GL_LOWER_LEFT 0x8CA1
#define GL_ZERO_TO_ONE 0x935F
#define GL_MAP_UNSYNCHRONIZED_BIT 0x0020

// Desktop calls of the desktop dialect's branches (gl_dialect.h), which ES lacks or has under
// another name: declared only, so that a call from the ES dialect would not link.
void glPolygonMode(GLenum face, GLenum mode);
void glClearDepth(double depth);
void glDepthRange(double nearZ, double farZ);
void glMultiDrawArrays(GLenum mode, const GLint* first, const GLsizei* count, GLsizei drawCount);

inline void* glMapBufferRange(GLenum, GLintptr, GLsizeiptr, GLbitfield) { return nullptr; }
inline GLboolean glUnmapBuffer(GLenum) { return GL_FALSE; }

// ES has no clip control: the device remaps depth in its shaders and never calls this.
inline void glClipControl(GLenum, GLenum) {}

inline int epoxy_gl_version() { return 30; }
inline bool epoxy_has_gl_extension(const char*) { return false; }

#endif

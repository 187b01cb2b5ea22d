// The wireframe and point fill modes where OpenGL has no glPolygonMode (ES, gl_dialect.h). A
// wireframe is the triangles' edges drawn as lines; where the depth test is on, the triangles
// first lay down their depth (pushed back a little, colour writes shut), so that the edges of
// culled or hidden triangles stay hidden as with a polygon mode. Points are the vertices.
#include "platform/d3d8/gl/device.h"
#include "platform/d3d8/gl/gl_check.h"

namespace d3d8gl {

namespace {

// The corners of triangle i of a draw in the given mode, counted from its first vertex.
void Corners(GLenum mode, GLsizei i, GLuint corners[3]) {
    const auto n = static_cast<GLuint>(i);
    if (mode == GL_TRIANGLE_STRIP) {
        corners[0] = n;
        corners[1] = n + 1;
        corners[2] = n + 2;
    } else if (mode == GL_TRIANGLE_FAN) {
        corners[0] = 0;
        corners[1] = n + 1;
        corners[2] = n + 2;
    } else {
        corners[0] = 3 * n;
        corners[1] = 3 * n + 1;
        corners[2] = 3 * n + 2;
    }
}

}  // namespace

void GlDevice::DrawUnfilled(GLenum mode, GLint first, GLsizei count) {
    const bool triangles = mode == GL_TRIANGLES || mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN;
    if (!triangles) {
        glDrawArrays(mode, first, count);
        return;
    }
    if (renderStates[D3DRS_FILLMODE] == D3DFILL_POINT) {
        glDrawArrays(GL_POINTS, first, count);
        return;
    }
    const GLsizei triangleCount = mode == GL_TRIANGLES ? count / 3 : count - 2;
    if (triangleCount <= 0) return;
    if (renderStates[D3DRS_ZENABLE] != D3DZB_FALSE && depthFormat != nullptr) {
        gl.ColorMask(0);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.0f, 1.0f);
        glDrawArrays(mode, first, count);
        glDisable(GL_POLYGON_OFFSET_FILL);
        gl.ColorMask(renderStates[D3DRS_COLORWRITEENABLE]);
    }
    edgeIndices.resize(static_cast<std::size_t>(triangleCount) * 6);
    GLuint* edge = edgeIndices.data();
    for (GLsizei i = 0; i < triangleCount; ++i, edge += 6) {
        GLuint corners[3];
        Corners(mode, i, corners);
        const auto base = static_cast<GLuint>(first);
        edge[0] = base + corners[0];
        edge[1] = base + corners[1];
        edge[2] = base + corners[1];
        edge[3] = base + corners[2];
        edge[4] = base + corners[2];
        edge[5] = base + corners[0];
    }
    if (edgeIndexBuffer == 0) glGenBuffers(1, &edgeIndexBuffer);
    // The element buffer is the bound vertex array's; the device draws nothing else indexed.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, edgeIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(edgeIndices.size() * sizeof(GLuint)),
                 edgeIndices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_LINES, static_cast<GLsizei>(edgeIndices.size()), GL_UNSIGNED_INT, nullptr);
    D3D8GL_CHECK();
}

}  // namespace d3d8gl

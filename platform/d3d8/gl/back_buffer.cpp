/*
 * Makes, resolves, copies and frees the framebuffer objects a device draws into away from the
 * window. Create records size, formats and sample count, builds the draw target and, when
 * multisampled, a single-sampled target for Resolve to blit into. ReleaseStorage drops those
 * objects but keeps the recorded values, from which MakeStorage runs Create again. The last frame
 * has a life of its own: KeepLastFrame makes it on first use, and of the two freeing methods just
 * Destroy deletes it. The methods that build or blit change the framebuffer binding, so a caller
 * must bind its own target again afterwards.
 */
#include "platform/d3d8/gl/back_buffer.h"

#include "platform/d3d8/gl/gl_dialect.h"

#include "platform/d3d8/gl/gl_check.h"

namespace d3d8gl {

namespace {

// The new renderbuffer stays bound on return. A sample count of 0 or 1 gives plain single-sampled
// storage.
GLuint MakeRenderbuffer(GLenum internalFormat, int samples, int width, int height) {
    GLuint renderbuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    if (samples > 1) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internalFormat, width, height);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, internalFormat, width, height);
    }
    return renderbuffer;
}

bool Complete(GLuint framebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

HRESULT BackBuffer::Create(int newWidth, int newHeight, const ColorFormat& color, const DepthFormat* depth,
                           int newSamples) {
    width = newWidth;
    height = newHeight;
    // Counts of 0 and 1 both become 0, so further down samples > 0 means multisampled.
    samples = newSamples > 1 ? newSamples : 0;
    colorInternalFormat = color.internalFormat;
    // The format pointers are kept for MakeStorage, so they must outlive this object; the entries
    // of the static format tables do.
    colorFormat = &color;
    depthFormat = depth;
    // Errors left by earlier calls are dropped first, so that glGetError below answers for this
    // allocation alone.
    DiscardGlErrors();
    glGenFramebuffers(1, &drawFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer);
    colorRenderbuffer = MakeRenderbuffer(color.internalFormat, samples, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRenderbuffer);
    if (depth != nullptr) {
        depthRenderbuffer = MakeRenderbuffer(depth->internalFormat, samples, width, height);
        GLenum attachment = depth->hasStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, depthRenderbuffer);
    }
    bool made = glGetError() == GL_NO_ERROR && Complete(drawFramebuffer);
    if (made && samples > 0) {
        // OpenGL may round a sample count up; Direct3D asks for exactly that many.
        GLint granted = 0;
        // The depth renderbuffer may have been bound last, so the colour one is bound again before
        // its sample count is read.
        glBindRenderbuffer(GL_RENDERBUFFER, colorRenderbuffer);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &granted);
        made = granted == samples;
        if (made) {
            glGenFramebuffers(1, &resolveFramebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer);
            // The resolve target takes the same internal format as the multisampled one, as OpenGL
            // ES demands of a resolving blit, and needs no depth.
            resolveRenderbuffer = MakeRenderbuffer(color.internalFormat, 0, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      resolveRenderbuffer);
            made = glGetError() == GL_NO_ERROR && Complete(resolveFramebuffer);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!made) {
        // Whatever was made before the failure is freed here, whichever step failed. This also
        // deletes a last frame that is still recorded in the object.
        Destroy();
        DiscardGlErrors();
        return D3DERR_NOTAVAILABLE;
    }
    return D3D_OK;
}

void BackBuffer::Destroy() {
    GLuint framebuffers[] = {drawFramebuffer, resolveFramebuffer, lastFrameFramebuffer};
    GLuint renderbuffers[] = {colorRenderbuffer, depthRenderbuffer, resolveRenderbuffer,
                              lastFrameRenderbuffer};
    // OpenGL ignores the name 0 in these calls, so targets that were not made need no test.
    // Zeroing the names afterwards makes a second Destroy harmless.
    glDeleteFramebuffers(3, framebuffers);
    glDeleteRenderbuffers(4, renderbuffers);
    drawFramebuffer = resolveFramebuffer = lastFrameFramebuffer = 0;
    colorRenderbuffer = depthRenderbuffer = resolveRenderbuffer = lastFrameRenderbuffer = 0;
    lastFrameKept = false;
}

void BackBuffer::ReleaseStorage() {
    GLuint framebuffers[] = {drawFramebuffer, resolveFramebuffer};
    GLuint renderbuffers[] = {colorRenderbuffer, depthRenderbuffer, resolveRenderbuffer};
    glDeleteFramebuffers(2, framebuffers);
    glDeleteRenderbuffers(3, renderbuffers);
    drawFramebuffer = resolveFramebuffer = 0;
    colorRenderbuffer = depthRenderbuffer = resolveRenderbuffer = 0;
}

bool BackBuffer::MakeStorage() {
    if (HasStorage()) return true;
    if (colorFormat == nullptr) return false;
    // Create would forget the last frame: keep it aside.
    const GLuint keptFramebuffer = lastFrameFramebuffer;
    const GLuint keptRenderbuffer = lastFrameRenderbuffer;
    const bool kept = lastFrameKept;
    // With these names at zero, the Destroy inside a failing Create has no last frame to delete.
    // The names are put back whether or not Create succeeds.
    lastFrameFramebuffer = lastFrameRenderbuffer = 0;
    const bool made = SUCCEEDED(Create(width, height, *colorFormat, depthFormat, samples));
    lastFrameFramebuffer = keptFramebuffer;
    lastFrameRenderbuffer = keptRenderbuffer;
    lastFrameKept = kept;
    if (!made) return false;
    // Create ends with framebuffer 0 bound, so the new target is bound here for the caller to
    // clear.
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer);
    return true;
}

GLuint BackBuffer::Resolve() {
    // Without multisampling there is no resolve target, and the draw framebuffer already holds the
    // finished picture.
    if (resolveFramebuffer == 0) return drawFramebuffer;
    BlitWhole(drawFramebuffer, resolveFramebuffer, width, height);
    return resolveFramebuffer;
}

void BackBuffer::KeepLastFrame(GLuint source) {
    // The copy is allocated once, at the size given to Create, and reused for later frames. It is
    // RGBA8 whatever the back buffer's format, so a multisampled picture has to go through Resolve
    // first.
    if (lastFrameFramebuffer == 0) {
        glGenFramebuffers(1, &lastFrameFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, lastFrameFramebuffer);
        lastFrameRenderbuffer = MakeRenderbuffer(GL_RGBA8, 0, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  lastFrameRenderbuffer);
    }
    BlitWhole(source, lastFrameFramebuffer, width, height);
    lastFrameKept = true;
}

void BlitWhole(GLuint source, GLuint destination, int width, int height) {
    // Read and draw bindings are set separately and stay changed on return. The blit takes colour
    // alone; since both rectangles have the same size, GL_NEAREST copies pixel for pixel.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

}  // namespace d3d8gl

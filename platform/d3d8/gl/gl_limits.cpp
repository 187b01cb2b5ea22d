/*
 * Asks OpenGL for its size limits, sample counts and optional features, and judges from them which
 * multisample counts can be had. ProbedGlLimits makes a hidden window with a context, has
 * QueryCurrentGlLimits read the limits while that context is current, and keeps the result in a
 * function static for later calls. SupportsSampleCount needs no context, since it works on limits
 * already read.
 */
#include "platform/d3d8/gl/gl_limits.h"

#include <SDL.h>

#include "platform/d3d8/gl/gl_dialect.h"
#include "platform/d3d8/gl/gl_check.h"
#include "platform/win32/bridge/host_bridge.h"

namespace d3d8gl {

GlLimits QueryCurrentGlLimits() {
    GlLimits limits;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limits.maxTextureSize);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &limits.maxRenderbufferSize);
    GLint viewport[2] = {};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    limits.maxViewportWidth = viewport[0];
    limits.maxViewportHeight = viewport[1];
    glGetIntegerv(GL_MAX_SAMPLES, &limits.maxSamples);
    limits.clipControl = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
    // ES 3.0 has texture storage in its core.
    limits.textureStorage =
        glEs || epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
    if constexpr (glEs) {
        // ES 3.0 has the query in its core; WebGL 2 answers it for GL_SAMPLES only, so the counts
        // are read until the first zero.
        GLint counts[16] = {};
        // The array starts zeroed, so entries left unwritten end the loop below.
        glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_SAMPLES, 16, counts);
        int count = 0;
        while (count < 16 && counts[count] > 0) {
            limits.sampleCounts[count] = counts[count];
            ++count;
        }
        limits.sampleCountCount = count;
        // Set even for an empty list; SupportsSampleCount then accepts 0 samples only.
        limits.exactSampleCounts = true;
    } else if (epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_internalformat_query")) {
        GLint count = 0;
        glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_NUM_SAMPLE_COUNTS, 1, &count);
        if (count > 16) count = 16;
        if (count > 0) {
            glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_SAMPLES, count, limits.sampleCounts);
            limits.sampleCountCount = count;
            limits.exactSampleCounts = true;
        }
    }
    DiscardGlErrors();
    limits.valid = limits.maxTextureSize > 0;
    return limits;
}

bool SupportsSampleCount(const GlLimits& limits, int samples) {
    if (samples == 0) return true;
    // With maxSamples 8 and an exact list of 8, 4, 2: 16 fails here, 6 passes here but is not in
    // the list, 4 succeeds.
    if (samples < 2 || samples > 16 || samples > limits.maxSamples) return false;
    if (!limits.exactSampleCounts) return true;
    for (int i = 0; i < limits.sampleCountCount; ++i) {
        if (limits.sampleCounts[i] == samples) return true;
    }
    return false;
}

const GlLimits& ProbedGlLimits() {
    static GlLimits probed;
    static bool tried = false;
    if (tried) return probed;
    // Set before the work, so a failed probe is not repeated: later calls get the same limits with
    // valid false.
    tried = true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return probed;
    // A device may be current on this thread; it gets its context back afterwards.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
    SetDialectGlAttributes();
    SDL_Window* window = SDL_CreateWindow("d3d8 probe", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window != nullptr) {
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (context != nullptr) {
            probed = QueryCurrentGlLimits();
            // Creating the context made it current, so the previous pair goes back before the
            // probe's context is deleted.
            SDL_GL_MakeCurrent(previousWindow, previousContext);
            SDL_GL_DeleteContext(context);
        }
        SDL_DestroyWindow(window);
    }
    // SDL counts subsystem users, so video stays up if it was already initialised.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return probed;
}

}  // namespace d3d8gl

/*
 * Sets the host's GL attributes first; the ES build then overwrites profile and version, so the
 * order of the calls matters.
 */
#include "platform/d3d8/gl/gl_dialect.h"

#include <SDL.h>

#include "platform/win32/bridge/host_bridge.h"

namespace d3d8gl {

void SetDialectGlAttributes() {
    SetHostGlAttributes();
    if constexpr (glEs) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
}

}  // namespace d3d8gl

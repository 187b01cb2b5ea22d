// Whether the X server can give SDL's X11 message box a font. The box draws its text with a core X
// font of 12 points (any family, medium, upright, normal width); a server whose font path holds
// none (only its built-in fixed fonts, as on a system without Debian's xfonts-base) shows no box.
#ifndef LUMAVETH_PLATFORM_WIN32_SDL_BOX_HELPER_BOX_FONTS_H
#define LUMAVETH_PLATFORM_WIN32_SDL_BOX_HELPER_BOX_FONTS_H

namespace win32 {

// True when the display DISPLAY names opens and lists no font the box can draw with; false when it
// has one, or cannot be asked.
bool XServerLacksBoxFont();

}  // namespace win32

#endif

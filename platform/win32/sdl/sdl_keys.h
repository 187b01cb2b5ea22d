// Virtual-key codes of SDL2 keys.
#ifndef LUMAVETH_PLATFORM_WIN32_SDL_SDL_KEYS_H
#define LUMAVETH_PLATFORM_WIN32_SDL_SDL_KEYS_H

#include <SDL.h>

namespace win32 {

// The Win32 virtual-key code of a key, or 0 for a key Win32 has no code for. Letters and digits
// follow the layout (the key's symbol), as Win32's do; keys whose symbol is no Latin letter or
// digit fall back on their US position.
int VirtualKeyOf(const SDL_Keysym& key);

}  // namespace win32

#endif

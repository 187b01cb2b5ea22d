// Virtual-key codes of the browser's keys.
#ifndef LUMAVETH_PLATFORM_WIN32_WEB_WEB_KEYS_H
#define LUMAVETH_PLATFORM_WIN32_WEB_WEB_KEYS_H

namespace win32 {

// The Win32 virtual-key code of a DOM key event, from its `key` (the symbol: letters and digits
// follow the layout, as Win32's do) and `code` (the key's US position, for everything else and for
// symbols that are no Latin letter or digit); 0 for a key Win32 has no code for.
int VirtualKeyOfDomKey(const char* key, const char* code);

}  // namespace win32

#endif

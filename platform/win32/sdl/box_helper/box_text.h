// The text of a box as the helper shows it. SDL's X11 box draws each line of its text as one row,
// as wide as the line, so a long line runs off the screen: the helper breaks it first.
#ifndef LUMAVETH_PLATFORM_WIN32_SDL_BOX_HELPER_BOX_TEXT_H
#define LUMAVETH_PLATFORM_WIN32_SDL_BOX_HELPER_BOX_TEXT_H

#include <cstddef>
#include <string>

namespace win32 {

// Breaks each line of the UTF-8 text into lines of at most width characters, after the last blank
// or slash that fits (a blank at the break is dropped), else after width characters; a character is
// never split. More than maxLines lines keep their first and last ones, with a line "…" between.
std::string WrapBoxText(const std::string& text, std::size_t width, std::size_t maxLines);

}  // namespace win32

#endif

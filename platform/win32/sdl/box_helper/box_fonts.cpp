/*
 * Asks the X server for at most one font name matching the pattern and takes a count of zero as
 * lacking.
 */
#include "platform/win32/sdl/box_helper/box_fonts.h"

#include <X11/Xlib.h>

namespace win32 {

bool XServerLacksBoxFont() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    int count = 0;
    char** names = XListFonts(display, "-*-*-medium-r-normal--*-120-*-*-*-*-*-*", 1, &count);
    if (names != nullptr) XFreeFontNames(names);
    XCloseDisplay(display);
    return count == 0;
}

}  // namespace win32

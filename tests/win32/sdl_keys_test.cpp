// SDL2 keys to Win32 virtual-key codes: the table the SDL host translates real key events with.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/win32/sdl/sdl_keys.h"

namespace {

// Feeds hand-built SDL keysyms to win32::VirtualKeyOf and compares the results with Win32
// virtual-key codes. Key zeroes the struct and sets just the symbol and the scancode; the scancode
// defaults to unknown, so the table test proves that the symbol alone is enough. The later tests
// pass a scancode as well, to reach the fallback on the physical key and its limit.
SDL_Keysym Key(SDL_Keycode symbol, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
    SDL_Keysym key = {};
    key.sym = symbol;
    key.scancode = scancode;
    return key;
}

TEST(SdlKeysTest, KeysGiveTheirVirtualKeyCodes) {
    struct Case {
        SDL_Keycode symbol;
        int virtualKey;
    };
    // Letters and digits have their uppercase ASCII value as code, so SDLK_a (0x61) must give
    // 0x41. The left and right modifiers share one neutral code, as do the two Enter keys. F24 is
    // VK_F1 + 23, that is 0x70 + 0x17 = 0x87.
    const Case cases[] = {
        {SDLK_a, 'A'},
        {SDLK_h, 'H'},
        {SDLK_l, 'L'},
        {SDLK_p, 'P'},
        {SDLK_z, 'Z'},
        {SDLK_0, '0'},
        {SDLK_9, '9'},
        {SDLK_F1, VK_F1},
        {SDLK_F4, VK_F4},
        {SDLK_F12, VK_F12},
        {SDLK_F13, VK_F13},
        {SDLK_F24, 0x87},
        {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, VK_RETURN},
        {SDLK_SPACE, VK_SPACE},
        {SDLK_TAB, VK_TAB},
        {SDLK_BACKSPACE, VK_BACK},
        {SDLK_LCTRL, VK_CONTROL},
        {SDLK_RCTRL, VK_CONTROL},
        {SDLK_LSHIFT, VK_SHIFT},
        {SDLK_RSHIFT, VK_SHIFT},
        {SDLK_LALT, VK_MENU},
        {SDLK_RALT, VK_MENU},
        {SDLK_LEFT, VK_LEFT},
        {SDLK_UP, VK_UP},
        {SDLK_RIGHT, VK_RIGHT},
        {SDLK_DOWN, VK_DOWN},
        {SDLK_PAGEUP, VK_PRIOR},
        {SDLK_PAGEDOWN, VK_NEXT},
        {SDLK_HOME, VK_HOME},
        {SDLK_END, VK_END},
        {SDLK_INSERT, VK_INSERT},
        {SDLK_DELETE, VK_DELETE},
        {SDLK_KP_0, VK_NUMPAD0},
        {SDLK_KP_7, VK_NUMPAD0 + 7},
        {SDLK_PRINTSCREEN, VK_SNAPSHOT},
        {SDLK_PAUSE, VK_PAUSE},
        {SDLK_MINUS, VK_OEM_MINUS},
        {SDLK_COMMA, VK_OEM_COMMA},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(win32::VirtualKeyOf(Key(c.symbol)), c.virtualKey) << SDL_GetKeyName(c.symbol);
    }
}

TEST(SdlKeysTest, LettersOfOtherScriptsFallBackOnTheirUsPlace) {
    // A Cyrillic layout: the key of Q gives U+0439; Win32 still calls it 'Q'.
    EXPECT_EQ(win32::VirtualKeyOf(Key(0x0439, SDL_SCANCODE_Q)), 'Q');
    // The digit row falls back the same way: on a French layout the unshifted key of 2 gives
    // U+00E9.
    EXPECT_EQ(win32::VirtualKeyOf(Key(0x00E9, SDL_SCANCODE_2)), '2');
}

TEST(SdlKeysTest, KeysWin32HasNoCodeForGiveZero) {
    EXPECT_EQ(win32::VirtualKeyOf(Key(SDLK_UNKNOWN)), 0);
    // A known scancode is not enough by itself: this key has no US letter or digit to fall back
    // on.
    EXPECT_EQ(win32::VirtualKeyOf(Key(SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY)), 0);
}

}  // namespace

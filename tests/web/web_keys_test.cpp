// The browser's keys as the program sees them: the virtual-key codes of the DOM's key and code.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/web/web_keys.h"

namespace {

struct KeyCase {
    const char* key;
    const char* code;
    int virtualKey;
};

TEST(WebKeysTest, DomKeysGiveTheVirtualKeysOfWin32) {
    const KeyCase cases[] = {
        {"Escape", "Escape", VK_ESCAPE},
        {"F4", "F4", VK_F4},
        {"F12", "F12", VK_F12},
        {"F1", "F1", VK_F1},
        {"F24", "F24", VK_F1 + 23},
        {"h", "KeyH", 'H'},
        {"H", "KeyH", 'H'},  // with Shift
        {"p", "KeyP", 'P'},
        {"l", "KeyL", 'L'},
        {"Control", "ControlLeft", VK_CONTROL},
        {"Control", "ControlRight", VK_CONTROL},
        {"Shift", "ShiftRight", VK_SHIFT},
        {"Alt", "AltLeft", VK_MENU},
        {"Enter", "NumpadEnter", VK_RETURN},
        {"7", "Digit7", '7'},
        {"7", "Numpad7", VK_NUMPAD0 + 7},
        {"Home", "Numpad7", VK_HOME},  // Num Lock off: the key's other meaning
        {" ", "Space", VK_SPACE},
        {"ArrowUp", "ArrowUp", VK_UP},
        {"a", "KeyQ", 'A'},         // a French layout: the letter on the key, not its US place
        {"\xd0\xb4", "KeyL", 'L'},  // a Cyrillic letter: its US place, as Win32's layouts give
        {";", "Semicolon", VK_OEM_1},
        {"Unidentified", "", 0},
        {"F25", "F25", 0},
        {"F0", "F0", 0},
        {"Fn", "Fn", 0},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(win32::VirtualKeyOfDomKey(c.key, c.code), c.virtualKey) << c.key << " / " << c.code;
    }
}

}  // namespace

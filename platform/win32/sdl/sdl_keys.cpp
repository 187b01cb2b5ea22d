// SDL2 keys to Win32 virtual-key codes.
#include "platform/win32/sdl/sdl_keys.h"

#include <windows.h>

namespace win32 {

namespace {

// Tries the contiguous ranges by offset first, then single keys by the switch. Zero is no
// virtual-key code, so it can mean "no match", which sends VirtualKeyOf on to the key's position.
int VirtualKeyOfSymbol(SDL_Keycode symbol) {
    if (symbol >= SDLK_a && symbol <= SDLK_z) {
        // SDL's letter symbols are lowercase ASCII while Win32's codes are the capitals: SDLK_c is
        // two past SDLK_a and gives 'C'.
        return 'A' + (symbol - SDLK_a);
    }
    if (symbol >= SDLK_0 && symbol <= SDLK_9) {
        return '0' + (symbol - SDLK_0);
    }
    if (symbol >= SDLK_F1 && symbol <= SDLK_F12) {
        return VK_F1 + (symbol - SDLK_F1);
    }
    // A range of its own: SDL's symbols for F13 to F24 do not follow on from F12, though the Win32
    // codes do.
    if (symbol >= SDLK_F13 && symbol <= SDLK_F24) {
        return VK_F13 + (symbol - SDLK_F13);
    }
    // SDL numbers the keypad 1 to 9 and then 0, Win32 from 0 up, hence the added 1: SDLK_KP_5
    // gives VK_NUMPAD0 + 1 + 4. Keypad 0 lies outside this range and has its own case below.
    if (symbol >= SDLK_KP_1 && symbol <= SDLK_KP_9) {
        return VK_NUMPAD0 + 1 + (symbol - SDLK_KP_1);
    }
    switch (symbol) {
        case SDLK_ESCAPE:
            return VK_ESCAPE;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_RETURN2:
            return VK_RETURN;
        case SDLK_BACKSPACE:
            return VK_BACK;
        case SDLK_TAB:
            return VK_TAB;
        case SDLK_SPACE:
            return VK_SPACE;
        // Left and right share the code without a side for Ctrl, Shift and Alt; only the two GUI
        // keys stay distinct.
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return VK_CONTROL;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return VK_SHIFT;
        case SDLK_LALT:
        case SDLK_RALT:
            return VK_MENU;
        case SDLK_LGUI:
            return VK_LWIN;
        case SDLK_RGUI:
            return VK_RWIN;
        case SDLK_APPLICATION:
            return VK_APPS;
        case SDLK_PAUSE:
            return VK_PAUSE;
        case SDLK_CAPSLOCK:
            return VK_CAPITAL;
        case SDLK_NUMLOCKCLEAR:
            return VK_NUMLOCK;
        case SDLK_SCROLLLOCK:
            return VK_SCROLL;
        case SDLK_PRINTSCREEN:
            return VK_SNAPSHOT;
        case SDLK_PAGEUP:
            return VK_PRIOR;
        case SDLK_PAGEDOWN:
            return VK_NEXT;
        case SDLK_END:
            return VK_END;
        case SDLK_HOME:
            return VK_HOME;
        case SDLK_LEFT:
            return VK_LEFT;
        case SDLK_UP:
            return VK_UP;
        case SDLK_RIGHT:
            return VK_RIGHT;
        case SDLK_DOWN:
            return VK_DOWN;
        case SDLK_INSERT:
            return VK_INSERT;
        case SDLK_DELETE:
            return VK_DELETE;
        case SDLK_KP_0:
            return VK_NUMPAD0;
        case SDLK_KP_MULTIPLY:
            return VK_MULTIPLY;
        case SDLK_KP_PLUS:
            return VK_ADD;
        case SDLK_KP_MINUS:
            return VK_SUBTRACT;
        case SDLK_KP_PERIOD:
            return VK_DECIMAL;
        case SDLK_KP_DIVIDE:
            return VK_DIVIDE;
        // Matched by the character the layout gives, not by the key's place.
        case SDLK_SEMICOLON:
            return VK_OEM_1;
        case SDLK_EQUALS:
            return VK_OEM_PLUS;
        case SDLK_COMMA:
            return VK_OEM_COMMA;
        case SDLK_MINUS:
            return VK_OEM_MINUS;
        case SDLK_PERIOD:
            return VK_OEM_PERIOD;
        case SDLK_SLASH:
            return VK_OEM_2;
        case SDLK_BACKQUOTE:
            return VK_OEM_3;
        case SDLK_LEFTBRACKET:
            return VK_OEM_4;
        case SDLK_BACKSLASH:
            return VK_OEM_5;
        case SDLK_RIGHTBRACKET:
            return VK_OEM_6;
        case SDLK_QUOTE:
            return VK_OEM_7;
        default:
            return 0;
    }
}

}  // namespace

// The symbol decides whenever it has a code, so on a French layout the key at the US Q position
// gives 'A'.
int VirtualKeyOf(const SDL_Keysym& key) {
    int virtualKey = VirtualKeyOfSymbol(key.sym);
    if (virtualKey != 0) {
        return virtualKey;
    }
    // A symbol of another script: the key's place on a US keyboard names it.
    if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
        // A Cyrillic letter typed on the key at the US A position arrives here and gives 'A'.
        return 'A' + (key.scancode - SDL_SCANCODE_A);
    }
    // Also reached where the digit row gives other symbols: '&' on the 1 key has no case above, so
    // its position gives '1'. Scancodes run 1 to 9 and then 0, so 0 is tested separately.
    if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9) {
        return '1' + (key.scancode - SDL_SCANCODE_1);
    }
    if (key.scancode == SDL_SCANCODE_0) {
        return '0';
    }
    // The last try goes through the same table once more; a 0 from it is final.
    return VirtualKeyOfSymbol(SDL_GetKeyFromScancode(key.scancode));
}

}  // namespace win32

// DOM keys to Win32 virtual-key codes.
#include "platform/win32/web/web_keys.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace win32 {

namespace {

struct NamedKey {
    const char* code;
    int virtualKey;
};

const NamedKey namedKeys[] = {
    {"Escape", VK_ESCAPE},
    {"Enter", VK_RETURN},
    {"NumpadEnter", VK_RETURN},
    {"Backspace", VK_BACK},
    {"Tab", VK_TAB},
    {"Space", VK_SPACE},
    {"ControlLeft", VK_CONTROL},
    {"ControlRight", VK_CONTROL},
    {"ShiftLeft", VK_SHIFT},
    {"ShiftRight", VK_SHIFT},
    {"AltLeft", VK_MENU},
    {"AltRight", VK_MENU},
    {"MetaLeft", VK_LWIN},
    {"MetaRight", VK_RWIN},
    {"ContextMenu", VK_APPS},
    {"Pause", VK_PAUSE},
    {"CapsLock", VK_CAPITAL},
    {"NumLock", VK_NUMLOCK},
    {"ScrollLock", VK_SCROLL},
    {"PrintScreen", VK_SNAPSHOT},
    {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT},
    {"End", VK_END},
    {"Home", VK_HOME},
    {"ArrowLeft", VK_LEFT},
    {"ArrowUp", VK_UP},
    {"ArrowRight", VK_RIGHT},
    {"ArrowDown", VK_DOWN},
    {"Insert", VK_INSERT},
    {"Delete", VK_DELETE},
    {"NumpadMultiply", VK_MULTIPLY},
    {"NumpadAdd", VK_ADD},
    {"NumpadSubtract", VK_SUBTRACT},
    {"NumpadDecimal", VK_DECIMAL},
    {"NumpadDivide", VK_DIVIDE},
    {"Semicolon", VK_OEM_1},
    {"Equal", VK_OEM_PLUS},
    {"Comma", VK_OEM_COMMA},
    {"Minus", VK_OEM_MINUS},
    {"Period", VK_OEM_PERIOD},
    {"Slash", VK_OEM_2},
    {"Backquote", VK_OEM_3},
    {"BracketLeft", VK_OEM_4},
    {"Backslash", VK_OEM_5},
    {"BracketRight", VK_OEM_6},
    {"Quote", VK_OEM_7},
};

// "F1" to "F24"; 0 for anything else.
int FunctionKey(const char* code) {
    if (code[0] != 'F' || code[1] < '1' || code[1] > '9') return 0;
    char* end = nullptr;
    const long number = std::strtol(code + 1, &end, 10);
    if (*end != 0 || number < 1 || number > 24) return 0;
    return VK_F1 + static_cast<int>(number) - 1;
}

int NamedKeyOf(const char* code) {
    for (const NamedKey& named : namedKeys) {
        if (std::strcmp(named.code, code) == 0) return named.virtualKey;
    }
    return 0;
}

}  // namespace

int VirtualKeyOfDomKey(const char* key, const char* code) {
    // The keypad's digits with Num Lock on; with it off, the key they are then (Home, End...),
    // whose DOM name is the name of the key of that meaning.
    if (std::strncmp(code, "Numpad", 6) == 0 && code[6] >= '0' && code[6] <= '9' && code[7] == 0) {
        return key[0] >= '0' && key[0] <= '9' && key[1] == 0 ? VK_NUMPAD0 + (code[6] - '0') : NamedKeyOf(key);
    }
    // A single Latin letter or digit as the key's symbol: the layout's letter.
    if (key[0] != 0 && key[1] == 0) {
        const char symbol = key[0];
        if (symbol >= 'a' && symbol <= 'z') return symbol - 'a' + 'A';
        if ((symbol >= 'A' && symbol <= 'Z') || (symbol >= '0' && symbol <= '9')) return symbol;
    }
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == 0) return code[3];
    if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && code[6] == 0)
        return code[5];
    if (const int function = FunctionKey(code)) return function;
    return NamedKeyOf(code);
}

}  // namespace win32

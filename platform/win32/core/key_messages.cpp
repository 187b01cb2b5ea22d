// Key messages' lParam and the release of held keys.
#include "platform/win32/core/key_messages.h"

#include "platform/win32/core/key_state.h"
#include "platform/win32/core/message_queue.h"

namespace win32::input {

namespace {

// Builds the lParam of key messages and lets go of held keys. KeyParam joins the scan code from
// ScanCodeOf with these flag bits, and ReleaseHeldKeys uses it to post one WM_KEYUP for each key
// marked as held in the shared KeyState.
constexpr LPARAM contextBit = LPARAM{1} << 29;
constexpr LPARAM previousStateBit = LPARAM{1} << 30;
constexpr LPARAM transitionBit = LPARAM{1} << 31;
constexpr LPARAM extendedBit = LPARAM{1} << 24;

// Scan code (set 1) of a virtual key, with 0x100 for the extended keys.
int ScanCodeOf(int virtualKey) {
    // Indexed by letter - 'A', so the 26 entries must stay in alphabetical order.
    static const char letters[] =
        "\x1e\x30\x2e\x20\x12\x21\x22\x23\x17\x24\x25\x26\x32\x31\x18\x19\x10\x13\x1f"
        "\x14\x16\x2f\x11\x2d\x15\x2c";
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        return letters[virtualKey - 'A'];
    }
    // Zero is handled in the switch because its code follows that of 9: '9' gives 0x0A and '0'
    // gives 0x0B.
    if (virtualKey >= '1' && virtualKey <= '9') {
        return virtualKey - '1' + 0x02;
    }
    if (virtualKey >= VK_F1 && virtualKey <= VK_F10) {
        return virtualKey - VK_F1 + 0x3B;
    }
    switch (virtualKey) {
        case '0':
            return 0x0B;
        case VK_F11:
            return 0x57;
        case VK_F12:
            return 0x58;
        case VK_ESCAPE:
            return 0x01;
        case VK_BACK:
            return 0x0E;
        case VK_TAB:
            return 0x0F;
        case VK_RETURN:
            return 0x1C;
        case VK_CONTROL:
            return 0x1D;
        case VK_SHIFT:
            return 0x2A;
        case VK_MENU:
            return 0x38;
        case VK_SPACE:
            return 0x39;
        case VK_HOME:
            return 0x147;
        case VK_UP:
            return 0x148;
        case VK_PRIOR:
            return 0x149;
        case VK_LEFT:
            return 0x14B;
        case VK_RIGHT:
            return 0x14D;
        case VK_END:
            return 0x14F;
        case VK_DOWN:
            return 0x150;
        case VK_NEXT:
            return 0x151;
        case VK_INSERT:
            return 0x152;
        case VK_DELETE:
            return 0x153;
        default:
            // Other keys still get their messages, with scan code 0.
            return 0;
    }
}

}  // namespace

LPARAM KeyParam(int virtualKey, bool alt, bool previouslyDown, bool up) {
    int scan = ScanCodeOf(virtualKey);
    LPARAM lParam = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16);
    // The 0x100 mark moves to bit 24, as the scan code field holds 8 bits: VK_LEFT, 0x14B, pressed
    // gives 0x014B0001.
    if (scan & 0x100) {
        lParam |= extendedBit;
    }
    if (alt) {
        lParam |= contextBit;
    }
    if (previouslyDown) {
        lParam |= previousStateBit;
    }
    // A release sets bits 30 and 31 together: Space going up gives 0xC0390001.
    if (up) {
        lParam |= transitionBit;
    }
    // lParam is a 32-bit value in Win32; keep it so on a 64-bit LPARAM.
    return static_cast<LPARAM>(static_cast<DWORD>(lParam));
}

void ReleaseHeldKeys(HWND window) {
    KeyState& input = Keys();
    for (int key = 1; key < 256; ++key) {
        if (input.held[key]) {
            // With the flag cleared, the key's real release, if it comes later, is dropped by Key
            // and the program sees one WM_KEYUP.
            input.held[key] = false;
            Post(window, WM_KEYUP, static_cast<WPARAM>(key), KeyParam(key, false, true, true));
        }
    }
    input.altCombined = false;
}

}  // namespace win32::input

// CreateFontA, GetObjectA and DeleteObject for fonts: a font is the LOGFONTA built from the
// arguments of CreateFontA (the face truncated to 31 characters); nothing is rasterised here.
#include <windows.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/win32/core/process_state.h"
#include "platform/win32/core/stand_in.h"

namespace win32 {

namespace {

struct Font {
    HFONT handle;
    LOGFONTA description;
};

// The vector owns the fonts through pointers, so a Font keeps its address when the vector grows or
// another font is erased.
struct Fonts {
    std::vector<std::unique_ptr<Font>> live;
};

// The list is a part of the process state, so ResetProcessParts drops the fonts, while
// lastFontHandle lies outside it and keeps counting.
Fonts& TheFonts() { return ProcessPart<Fonts>(); }

// Font handles are never given out twice, not even after a reset (as window handles).
std::uintptr_t lastFontHandle = 0x0A000000;

// Compares handle values and never dereferences them, so a null, deleted or foreign handle is
// simply not found.
Font* FindFont(HGDIOBJ object) {
    for (auto& font : TheFonts().live) {
        if (font->handle == object) {
            return font.get();
        }
    }
    return nullptr;
}

}  // namespace

}  // namespace win32

HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                         DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
    auto font = std::make_unique<win32::Font>();
    LOGFONTA& description = font->description;
    // Zeroing first also terminates the face name: the copy below leaves out the terminator, and a
    // null faceName leaves the field empty.
    description = LOGFONTA{};
    description.lfHeight = height;
    description.lfWidth = width;
    description.lfEscapement = escapement;
    description.lfOrientation = orientation;
    description.lfWeight = weight;
    // Any nonzero DWORD counts as set; a plain cast to BYTE would turn 0x100 into 0.
    description.lfItalic = italic ? 1 : 0;
    description.lfUnderline = underline ? 1 : 0;
    description.lfStrikeOut = strikeOut ? 1 : 0;
    description.lfCharSet = static_cast<BYTE>(charSet);
    description.lfOutPrecision = static_cast<BYTE>(outPrecision);
    description.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    description.lfQuality = static_cast<BYTE>(quality);
    description.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName != nullptr) {
        std::size_t length = std::strlen(faceName);
        // A 40-character name is cut to 31, leaving the last byte of the 32-byte field zero.
        if (length > LF_FACESIZE - 1) {
            length = LF_FACESIZE - 1;
        }
        std::memcpy(description.lfFaceName, faceName, length);
    }
    auto& fonts = win32::TheFonts();
    // Advanced before use, so the first font gets 0x0A000004.
    win32::lastFontHandle += 4;
    font->handle = reinterpret_cast<HFONT>(win32::lastFontHandle);
    HFONT handle = font->handle;
    fonts.live.push_back(std::move(font));
    return handle;
}

int WINAPI GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
    win32::Font* font = win32::FindFont(object);
    if (font == nullptr) {
        win32::SetLastError(win32::errorInvalidHandle);
        return 0;
    }
    // A null buffer asks for the size needed; the size argument is then ignored.
    if (buffer == nullptr) {
        return static_cast<int>(sizeof(LOGFONTA));
    }
    if (size < static_cast<int>(sizeof(LOGFONTA))) {
        win32::SetLastError(win32::errorInvalidParameter);
        return 0;
    }
    std::memcpy(buffer, &font->description, sizeof(LOGFONTA));
    return static_cast<int>(sizeof(LOGFONTA));
}

// Deleting a handle twice returns FALSE the second time, as its number is not reissued to a newer
// font.
BOOL WINAPI DeleteObject(HGDIOBJ object) {
    auto& live = win32::TheFonts().live;
    for (auto it = live.begin(); it != live.end(); ++it) {
        if ((*it)->handle == object) {
            live.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

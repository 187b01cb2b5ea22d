// The message catalogue: each box's text, caption and style in English and Slovak, looked up by
// key and shown in the language selected at the moment of showing.
#include "app/messages.h"

#include <cstddef>

int useEnglish = 1;

namespace {

// One entry per MessageKey, in the enumeration's order. GetAdapterDisplayMode's failure was never
// translated: its Slovak variant carries the English text.
const MessageEntry messageTable[] = {
    // FullscreenQuestion
    {"Would You Like To Run In Fullscreen Mode?", "Start FullScreen?", MB_YESNO | MB_ICONQUESTION,
     "Cela obrazovka?", "Nastavenie obrazovky (pocas behu pomocou F4)", MB_YESNO | MB_ICONQUESTION},
    // Direct3DFailed
    {"Couldn't initialize Direct3D\nMake sure you have DirectX 8.1 or later installed.", "Error",
     MB_ICONERROR, "Nemozem inicializovat DX8.1\nPravdepodobne DX8.1 nie je spravne nainstalovany", "Error",
     MB_ICONERROR},
    // RegisterClassFailed
    {"Failed To Register The Window Class.", "ERROR", MB_ICONERROR, "Chyba pri registracii triedy okna.",
     "ERROR", MB_ICONERROR},
    // CreateWindowFailed
    {"Window Creation Error.", "ERROR", MB_ICONEXCLAMATION, "Chyba pri tvorbe okna.", "ERROR",
     MB_ICONEXCLAMATION},
    // DisplayModeFailed
    {"Error in GetAdapterDisplayMode.", "ERROR", MB_ICONEXCLAMATION, "Error in GetAdapterDisplayMode.",
     "ERROR", MB_ICONEXCLAMATION},
    // CreateDeviceFailed
    {"Couldn't create Direct3D device interface.", "Error", MB_ICONERROR,
     "Nemozem vytvorit rozhranie pre kreslenie.\r\nPravdepodobne zariadenie nepodporuje pozadovane "
     "rozlisenie a rezim.\r\nCreat IDirect3DDevice8 fail.",
     "ERROR", MB_ICONEXCLAMATION},
    // SceneFailed
    {"Couldn't initialize scene.", "ERROR", MB_ICONEXCLAMATION, "Chyba pri vytvarani sceny.", "ERROR",
     MB_ICONEXCLAMATION},
    // TextureMissing
    {"Couldn't find texture", "Error", MB_OK, "Textura Nenajdena", "Error", MB_OK},
    // DestroyWindowFailed
    {"Error: hWnd.", "ERROR", MB_ICONINFORMATION, "Chyba: hWnd.", "ERROR", MB_ICONINFORMATION},
    // UnregisterClassFailed
    {"Couldn't unregister window class", "ERROR", MB_ICONINFORMATION, "Nejde odregistrovat okno.", "ERROR",
     MB_ICONINFORMATION},
};

static_assert(sizeof(messageTable) / sizeof(messageTable[0]) ==
                  static_cast<std::size_t>(MessageKey::UnregisterClassFailed) + 1,
              "one catalogue entry per message key");

}  // namespace

const MessageEntry& GetMessageEntry(MessageKey key) { return messageTable[static_cast<std::size_t>(key)]; }

int ShowMessage(MessageKey key, HWND owner) {
    const MessageEntry& entry = GetMessageEntry(key);
    if (useEnglish) {
        return MessageBoxA(owner, entry.englishText, entry.englishCaption, entry.englishStyle);
    }
    return MessageBoxA(owner, entry.slovakText, entry.slovakCaption, entry.slovakStyle);
}

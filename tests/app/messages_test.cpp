// The message catalogue as the user sees it: every box through MessageBoxA in both languages.
#include <string>

#include "app/messages.h"
#include "platform/win32/headless/headless_host.h"
#include "tests/app/app_state.h"

namespace {

// The expected content of one message box. The style is the whole flag value, buttons and icon
// together, since the checks compare it for equality.
struct Box {
    const char* text;
    const char* caption;
    UINT style;
};

// One message with its expected box in each language. Each side carries its own style because they
// can differ: CreateDeviceFailed has MB_ICONERROR in English but MB_ICONEXCLAMATION in Slovak. The
// name only labels failures.
struct Row {
    MessageKey key;
    const char* name;
    Box english;
    Box slovak;
};

// Both table-driven tests walk these rows, so a key without a row here is not checked by them.
// Texts must match to the character, line breaks included: Direct3DFailed uses \n, the Slovak
// CreateDeviceFailed \r\n.
const Row rows[] = {
    {MessageKey::FullscreenQuestion,
     "FullscreenQuestion",
     {"Would You Like To Run In Fullscreen Mode?", "Start FullScreen?", MB_YESNO | MB_ICONQUESTION},
     {"Cela obrazovka?", "Nastavenie obrazovky (pocas behu pomocou F4)", MB_YESNO | MB_ICONQUESTION}},
    {MessageKey::Direct3DFailed,
     "Direct3DFailed",
     {"Couldn't initialize Direct3D\nMake sure you have DirectX 8.1 or later installed.", "Error",
      MB_ICONERROR},
     {"Nemozem inicializovat DX8.1\nPravdepodobne DX8.1 nie je spravne nainstalovany", "Error",
      MB_ICONERROR}},
    {MessageKey::RegisterClassFailed,
     "RegisterClassFailed",
     {"Failed To Register The Window Class.", "ERROR", MB_ICONERROR},
     {"Chyba pri registracii triedy okna.", "ERROR", MB_ICONERROR}},
    {MessageKey::CreateWindowFailed,
     "CreateWindowFailed",
     {"Window Creation Error.", "ERROR", MB_ICONEXCLAMATION},
     {"Chyba pri tvorbe okna.", "ERROR", MB_ICONEXCLAMATION}},
    {MessageKey::DisplayModeFailed,
     "DisplayModeFailed",
     {"Error in GetAdapterDisplayMode.", "ERROR", MB_ICONEXCLAMATION},
     {"Error in GetAdapterDisplayMode.", "ERROR", MB_ICONEXCLAMATION}},
    {MessageKey::CreateDeviceFailed,
     "CreateDeviceFailed",
     {"Couldn't create Direct3D device interface.", "Error", MB_ICONERROR},
     {"Nemozem vytvorit rozhranie pre kreslenie.\r\nPravdepodobne zariadenie nepodporuje pozadovane "
      "rozlisenie "
      "a rezim.\r\nCreat IDirect3DDevice8 fail.",
      "ERROR", MB_ICONEXCLAMATION}},
    {MessageKey::SceneFailed,
     "SceneFailed",
     {"Couldn't initialize scene.", "ERROR", MB_ICONEXCLAMATION},
     {"Chyba pri vytvarani sceny.", "ERROR", MB_ICONEXCLAMATION}},
    {MessageKey::TextureMissing,
     "TextureMissing",
     {"Couldn't find texture", "Error", MB_OK},
     {"Textura Nenajdena", "Error", MB_OK}},
    {MessageKey::DestroyWindowFailed,
     "DestroyWindowFailed",
     {"Error: hWnd.", "ERROR", MB_ICONINFORMATION},
     {"Chyba: hWnd.", "ERROR", MB_ICONINFORMATION}},
    {MessageKey::UnregisterClassFailed,
     "UnregisterClassFailed",
     {"Couldn't unregister window class", "ERROR", MB_ICONINFORMATION},
     {"Nejde odregistrovat okno.", "ERROR", MB_ICONINFORMATION}},
};

class MessagesTest : public AppStateTest {};

// Shows one message without an owner and compares the box the host recorded. Clearing the record
// first makes a count of 1 prove that this call showed exactly one box. A failed ASSERT leaves
// only this helper, before shown[0] is read, and the caller's loop goes on.
void ExpectShown(MessageKey key, const Box& box) {
    headless::ClearMessageBoxes();
    ShowMessage(key);
    const auto& shown = headless::MessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].owner, nullptr);
    EXPECT_EQ(shown[0].text, box.text);
    EXPECT_EQ(shown[0].caption, box.caption);
    EXPECT_EQ(shown[0].type, box.style);
}

// The language is looked up when the box is shown; any nonzero flag means English.
TEST_F(MessagesTest, EveryBoxInBothLanguages) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // 1 and 0 are the plain cases; -1 would expose a test for > 0, and 2 a test for == 1.
        for (int english : {1, 0, -1, 2}) {
            SCOPED_TRACE(english);
            // The last value, 2, stays set when the loops end; the fixture's TearDown puts the
            // flag back to 1.
            useEnglish = english;
            ExpectShown(row.key, english != 0 ? row.english : row.slovak);
        }
    }
}

TEST_F(MessagesTest, CatalogueEntriesMatchTheBoxes) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Reads the entry without showing a box, so useEnglish plays no part and one pass covers
        // both languages.
        const MessageEntry& entry = GetMessageEntry(row.key);
        // The std::string makes this compare characters; two plain char pointers would be compared
        // by address.
        EXPECT_EQ(std::string(entry.englishText), row.english.text);
        EXPECT_EQ(std::string(entry.englishCaption), row.english.caption);
        EXPECT_EQ(entry.englishStyle, row.english.style);
        EXPECT_EQ(std::string(entry.slovakText), row.slovak.text);
        EXPECT_EQ(std::string(entry.slovakCaption), row.slovak.caption);
        EXPECT_EQ(entry.slovakStyle, row.slovak.style);
    }
}

TEST_F(MessagesTest, AnswerAndOwnerPassThrough) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "MessagesTest";
    ASSERT_NE(RegisterClassExA(&windowClass), 0);
    HWND window = CreateWindowExA(0, "MessagesTest", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);

    // The queued answer serves one box only: the first question returns IDNO, the second falls
    // back to IDYES.
    headless::AnswerNextMessageBox(IDNO);
    EXPECT_EQ(ShowMessage(MessageKey::FullscreenQuestion), IDNO);
    EXPECT_EQ(ShowMessage(MessageKey::FullscreenQuestion), IDYES);  // the default button
    ShowMessage(MessageKey::TextureMissing, window);
    // Two questions and the texture box make three, so index 2 is the one shown with an owner.
    ASSERT_EQ(headless::MessageBoxes().size(), 3u);
    EXPECT_EQ(headless::MessageBoxes()[2].owner, window);
    DestroyWindow(window);
}

}  // namespace

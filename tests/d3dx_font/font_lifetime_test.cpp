// D3DXCreateFont's arguments and failures, and the font's references.
#include <string>

#include "fake_font_fixture.h"
#include "platform/d3dx/font_interface.h"
#include "tests/d3d8/com_identity.h"

namespace {

// Runs the font against a fake Direct3D 8 device that counts references, records calls and fails
// on request, and judges results by those counters as well as by return values. The reference
// tests read the device's count before creating the font and compare later counts with that
// baseline. Out pointers start at kUntouched, a non-null value that is never dereferenced, so
// finding null afterwards proves that the call wrote it.
ID3DXFont* const kUntouched = reinterpret_cast<ID3DXFont*>(0xDEADBEEF);

TEST_F(FakeFontTest, CreationKeepsTheDescriptionAndOneDeviceReference) {
    ULONG deviceReferences = fake::RefCount(device);
    CreateFont();
    // The font's own reference and its glyph texture's.
    EXPECT_EQ(fake::RefCount(device), deviceReferences + 2);

    LOGFONTA logFont = {};
    ASSERT_EQ(font->GetLogFont(&logFont), D3D_OK);
    EXPECT_TRUE(test_support::IsOverlayFont(logFont));

    IDirect3DDevice8* owner = nullptr;
    ASSERT_EQ(font->GetDevice(&owner), D3D_OK);
    EXPECT_EQ(owner, device);
    // GetDevice hands the caller a reference of its own, one more than the two the font accounts
    // for, so it must be released here.
    EXPECT_EQ(fake::RefCount(device), deviceReferences + 3);
    owner->Release();

    // The GDI font may go at once: the font keeps only its description.
    DeleteObject(gdiFont);
    // Cleared so that nothing later can use the deleted handle.
    gdiFont = nullptr;
    device->BeginScene();
    RECT rect = {0, 0, 800, 600};
    // The return value is the height of the drawn text, 25 for one line. A length of -1 makes the
    // call look for the terminating null.
    EXPECT_EQ(font->DrawTextA("59.94", -1, &rect, 0, 0xFFFFFFFF), 25);
    device->EndScene();
}

TEST_F(FakeFontTest, TheLastReleaseReleasesTextureAndDevice) {
    ULONG deviceReferences = fake::RefCount(device);
    CreateFont();
    // The count runs from 1 at creation to 2 here and 3 after QueryInterface; the three releases
    // below then return 2, 1 and 0.
    EXPECT_EQ(font->AddRef(), 2u);
    IUnknown* unknown = nullptr;
    // IUnknown's standard IID, written out by value.
    const IID iidUnknown = {0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    ASSERT_EQ(font->QueryInterface(iidUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    EXPECT_EQ(unknown, static_cast<IUnknown*>(font));
    const IID other = {0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    // Starts non-null, because a refused QueryInterface must also clear the pointer it was given.
    void* none = kUntouched;
    EXPECT_EQ(font->QueryInterface(other, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);

    EXPECT_EQ(unknown->Release(), 2u);
    EXPECT_EQ(font->Release(), 1u);
    // With one reference left the texture must still be alive; only the final Release may free it.
    EXPECT_EQ(fake::LiveObjects(fake::Kind::Texture), 1);
    EXPECT_EQ(font->Release(), 0u);
    font = nullptr;
    EXPECT_EQ(fake::LiveObjects(fake::Kind::Texture), 0);
    EXPECT_EQ(fake::RefCount(device), deviceReferences);
    // The device reference goes last, after the texture it owns.
    std::vector<std::string> releases = fake::CallsNamed("Release");
    // Stops the test before back() and the unsigned size() - 2 below could reach outside a shorter
    // list.
    ASSERT_GE(releases.size(), 2u);
    EXPECT_EQ(releases.back(), "Release(device)");
    EXPECT_EQ(releases[releases.size() - 2], "Release(texture)");
}

TEST_F(FakeFontTest, NullArgumentsAreInvalidCalls) {
    ID3DXFont* result = kUntouched;
    EXPECT_EQ(D3DXCreateFont(nullptr, gdiFont, &result), D3DERR_INVALIDCALL);
    EXPECT_EQ(result, nullptr);
    // The first call set this to null, so it needs the marker again for the next check to mean
    // anything.
    result = kUntouched;
    EXPECT_EQ(D3DXCreateFont(device, nullptr, &result), D3DERR_INVALIDCALL);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(D3DXCreateFont(device, gdiFont, nullptr), D3DERR_INVALIDCALL);
    // All three refusals come before any texture is made.
    EXPECT_EQ(fake::CountCalls("CreateTexture"), 0);
}

TEST_F(FakeFontTest, AFailingDeviceCallFailsCreationAndLeaksNothing) {
    ULONG deviceReferences = fake::RefCount(device);
    struct Case {
        const char* call;
        // Passed to FailCall: whether the failing call still fills in its out pointer.
        bool leaveObject;
    };
    // A driver may hand out a texture together with its failure; that one is released as well.
    const Case cases[] = {
        {"CreateTexture", false}, {"CreateTexture", true}, {"LockRect", false}, {"UnlockRect", false}};
    // The cases share one device, so a reference leaked in one round would also show in the rounds
    // after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call + std::string(c.leaveObject ? " with its object" : ""));
        fake::ClearFailures();
        fake::FailCall(c.call, 1, D3DERR_OUTOFVIDEOMEMORY, c.leaveObject);
        ID3DXFont* result = kUntouched;
        EXPECT_EQ(D3DXCreateFont(device, gdiFont, &result), D3DERR_OUTOFVIDEOMEMORY);
        EXPECT_EQ(result, nullptr);
        // For LockRect and UnlockRect the texture already exists when the failure comes, so
        // creation has to undo it.
        EXPECT_EQ(fake::LiveObjects(fake::Kind::Texture), 0);
        EXPECT_EQ(fake::RefCount(device), deviceReferences);
    }
    fake::ClearFailures();
    // The capability queries only choose the format: their failure leaves the default one.
    for (const char* call : {"GetDirect3D", "GetDeviceCaps", "GetDisplayMode", "CheckDeviceFormat"}) {
        // All four queries fail together, and CreateFont below must still succeed.
        fake::FailAllCalls(call);
    }
    CreateFont();
    // Matches the recorded arguments after width and height: one mip level, no usage flags, then
    // format and pool. The size is left out since it depends on the glyphs.
    EXPECT_NE(fake::CallsNamed("CreateTexture").back().find(",1,0,D3DFMT_A8R8G8B8,D3DPOOL_MANAGED)"),
              std::string::npos);
    fake::ClearFailures();
}

TEST_F(FakeFontTest, AnswersIUnknownAndID3DXFont) {
    CreateFont();
    com_test::ExpectIdentity(font, {&IID_ID3DXFont}, {&IID_IDirect3DDevice8, &IID_IDirect3DTexture8});
    // Back at the creation reference: the identity queries gave back what they took.
    EXPECT_EQ(com_test::RefCount(font), 1u);
}

// DrawTextW draws what DrawTextA draws for the same text in the ANSI code page; what the code page
// lacks is drawn as "?", a surrogate pair as one.
TEST_F(FakeFontTest, DrawTextWDrawsTheTextInTheAnsiCodePage) {
    CreateFont();
    struct Case {
        // char16_t keeps the text UTF-16 whatever the width of wchar_t. The last case has five
        // units, two of them one surrogate pair, and becomes the four characters "? ?!".
        const char16_t* wide;
        const char* ansi;
    } cases[] = {
        {u"59.94 fps", "59.94 fps"},
        {u"Caf\u00e9 \u20ac\u2122\r\nok", "Caf\xe9 \x80\x99\r\nok"},
        {u"\u0416 \U0001F600!", "? ?!"},
    };
    for (const Case& c : cases) {
        RECT wideRect = {10, 20, 800, 600};
        // Each call gets its own copy, so a change to one rectangle cannot shift the other draw.
        RECT ansiRect = wideRect;
        fake::ClearCalls();
        device->BeginScene();
        const INT wideHeight =
            font->DrawTextW(reinterpret_cast<LPCWSTR>(c.wide), -1, &wideRect, 0, 0xFFFFFFFF);
        const std::vector<QuadVertex> wide = AllDrawnVertices();
        // Keeps the two draws' records apart, so each vertex list belongs to one call.
        fake::ClearCalls();
        const INT ansiHeight = font->DrawTextA(c.ansi, -1, &ansiRect, 0, 0xFFFFFFFF);
        const std::vector<QuadVertex> ansi = AllDrawnVertices();
        device->EndScene();
        EXPECT_EQ(wideHeight, ansiHeight) << c.ansi;
        // Must hold before the memcmp, which reads the wide list's length from both buffers.
        ASSERT_EQ(wide.size(), ansi.size()) << c.ansi;
        // Two empty lists would compare equal and prove nothing.
        ASSERT_FALSE(wide.empty());
        EXPECT_EQ(std::memcmp(wide.data(), ansi.data(), wide.size() * sizeof(QuadVertex)), 0) << c.ansi;
    }
    RECT rect = {0, 0, 100, 100};
    EXPECT_EQ(font->DrawTextW(nullptr, -1, &rect, 0, 0xFFFFFFFF), 0);
}

TEST_F(FakeFontTest, ADeviceResetKeepsTheFontDrawing) {
    CreateFont();
    // Left open on purpose, so that losing the device has a Begin to end.
    ASSERT_EQ(font->Begin(), D3D_OK);
    EXPECT_EQ(font->OnLostDevice(), D3D_OK);
    EXPECT_EQ(font->End(), D3DERR_INVALIDCALL) << "the lost device ended the open Begin";
    EXPECT_EQ(font->OnResetDevice(), D3D_OK);
    // Drops the CreateTexture recorded by CreateFont; the counts below cover just the draw that
    // follows.
    fake::ClearCalls();
    device->BeginScene();
    RECT rect = {0, 0, 800, 600};
    EXPECT_EQ(font->DrawTextA("ok", -1, &rect, 0, 0xFFFFFFFF), 25);
    device->EndScene();
    EXPECT_EQ(fake::CountCalls("DrawPrimitiveUP"), 1);
    EXPECT_EQ(fake::CountCalls("CreateTexture"), 0) << "the managed glyph texture survives";
}

}  // namespace

// ScreenFont's construction on the recording device: the GDI description D3DX was given, and a
// failing D3DXCreateFont raising sceneFailed.
#include <gtest/gtest.h>

#include <d3dx8.h>

#include <cstring>

#include "display/screen_font.h"
#include "fake_display.h"
#include "test_font.h"

namespace {

// Creates a D3DX font on the fake device through ScreenFont's default constructor and reads back
// what it was created with. The failure case makes the device refuse glyph textures, so that the
// constructor must raise sceneFailed and keep a null font, whose printing calls then draw nothing.
class ScreenFontCreation : public ::testing::Test {
protected:
    void SetUp() override { OpenFakeDisplay(); }
    void TearDown() override { CloseFakeDisplay(); }
};

TEST_F(ScreenFontCreation, DescribesBold25PixelArial) {
    ScreenFont font;
    ASSERT_NE(font.font, nullptr);
    EXPECT_EQ(sceneFailed, 0);
    LOGFONTA description;
    // Filled with a pattern so that a field GetLogFont left unwritten does not pass as zero.
    std::memset(&description, 0xCD, sizeof description);
    ASSERT_EQ(font.font->GetLogFont(&description), S_OK);
    EXPECT_TRUE(test_support::IsOverlayFont(description));

    font.Release();
    EXPECT_EQ(font.font, nullptr);
    EXPECT_EQ(fake::LiveObjects(fake::Kind::Texture), 0) << "the font's glyph texture goes with it";
}

TEST_F(ScreenFontCreation, FailedCreationRaisesSceneFailed) {
    fake::FailAllCalls("CreateTexture");
    ScreenFont font;
    EXPECT_EQ(font.font, nullptr);
    EXPECT_EQ(sceneFailed, 1);
    EXPECT_EQ(fake::LiveObjects(fake::Kind::Texture), 0);
    font.Begin();
    font.Print(0, 0, "0.");
    font.End();
    EXPECT_EQ(fake::CountCalls("DrawPrimitiveUP"), 0);
}

}  // namespace

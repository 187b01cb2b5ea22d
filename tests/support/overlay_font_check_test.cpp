// IsOverlayFont, which the font tests of several areas rely on: it accepts the overlay font's
// description and rejects each field changed on its own.
#include <cstring>
#include <functional>

#include "test_font.h"

namespace {

// Builds a description that IsOverlayFont must accept, then spoils it one field at a time and
// expects both a refusal and the field's name in the message. The fields not set here stay 0 from
// the initialiser, which is what the check expects of them. The values are written out again
// rather than taken from the helper, so a change of the overlay font has to be made in both
// places.
LOGFONTA OverlayDescription() {
    LOGFONTA description = {};
    description.lfHeight = 25;
    description.lfWeight = FW_BOLD;
    description.lfCharSet = ANSI_CHARSET;
    description.lfOutPrecision = OUT_DEFAULT_PRECIS;
    description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    description.lfQuality = ANTIALIASED_QUALITY;
    std::strcpy(description.lfFaceName, "Arial");
    return description;
}

TEST(OverlayFontCheck, AcceptsTheOverlayFont) {
    EXPECT_TRUE(test_support::IsOverlayFont(OverlayDescription()));
}

TEST(OverlayFontCheck, RejectsEachFieldChangedAndNamesIt) {
    struct Case {
        const char* field;
        std::function<void(LOGFONTA&)> change;
    };
    // Each value differs from the expected one: -25 catches a check that ignores the sign, "Arial
    // Black" one that compares only a prefix. The last case fills the whole face array and leaves
    // no terminator, so the check must not read past its end.
    const Case cases[] = {
        {"lfHeight", [](LOGFONTA& d) { d.lfHeight = -25; }},
        {"lfWidth", [](LOGFONTA& d) { d.lfWidth = 10; }},
        {"lfEscapement", [](LOGFONTA& d) { d.lfEscapement = 900; }},
        {"lfOrientation", [](LOGFONTA& d) { d.lfOrientation = 900; }},
        {"lfWeight", [](LOGFONTA& d) { d.lfWeight = FW_NORMAL; }},
        {"lfItalic", [](LOGFONTA& d) { d.lfItalic = TRUE; }},
        {"lfUnderline", [](LOGFONTA& d) { d.lfUnderline = TRUE; }},
        {"lfStrikeOut", [](LOGFONTA& d) { d.lfStrikeOut = TRUE; }},
        {"lfCharSet", [](LOGFONTA& d) { d.lfCharSet = DEFAULT_CHARSET; }},
        {"lfOutPrecision", [](LOGFONTA& d) { d.lfOutPrecision = 3; }},
        {"lfClipPrecision", [](LOGFONTA& d) { d.lfClipPrecision = 2; }},
        {"lfQuality", [](LOGFONTA& d) { d.lfQuality = PROOF_QUALITY; }},
        {"lfPitchAndFamily", [](LOGFONTA& d) { d.lfPitchAndFamily = 0x22; }},
        {"lfFaceName", [](LOGFONTA& d) { std::strcpy(d.lfFaceName, "Arial Black"); }},
        {"lfFaceName", [](LOGFONTA& d) { std::memset(d.lfFaceName, 'A', sizeof d.lfFaceName); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A fresh description for each case, so that exactly one field is wrong.
        LOGFONTA description = OverlayDescription();
        c.change(description);
        const ::testing::AssertionResult result = test_support::IsOverlayFont(description);
        EXPECT_FALSE(result);
        // For the first case the message reads "not the overlay font: lfHeight is -25, not 25;".
        EXPECT_NE(std::strstr(result.message(), c.field), nullptr) << result.message();
    }
}

}  // namespace

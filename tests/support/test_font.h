// The overlay's GDI font as the program creates it (Arial, 25 pixels, bold, antialiased), and a
// check of a font description against it, field by field, naming every field that differs.
#ifndef LUMAVETH_TESTS_SUPPORT_TEST_FONT_H
#define LUMAVETH_TESTS_SUPPORT_TEST_FONT_H

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

namespace test_support {

inline HFONT CreateOverlayFont(LONG height = 25, LONG weight = FW_BOLD, const char* face = "Arial") {
    return CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, 0, face);
}

// Succeeds when `description` is the overlay font's: EXPECT_TRUE(IsOverlayFont(description)).
inline ::testing::AssertionResult IsOverlayFont(const LOGFONTA& description) {
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    bool same = true;
    const auto field = [&](const char* name, long actual, long expected) {
        if (actual == expected) return;
        if (same) result = ::testing::AssertionFailure() << "not the overlay font:";
        same = false;
        result << " " << name << " is " << actual << ", not " << expected << ";";
    };
    field("lfHeight", description.lfHeight, 25);
    field("lfWidth", description.lfWidth, 0);
    field("lfEscapement", description.lfEscapement, 0);
    field("lfOrientation", description.lfOrientation, 0);
    field("lfWeight", description.lfWeight, FW_BOLD);
    field("lfItalic", description.lfItalic, 0);
    field("lfUnderline", description.lfUnderline, 0);
    field("lfStrikeOut", description.lfStrikeOut, 0);
    field("lfCharSet", description.lfCharSet, ANSI_CHARSET);
    field("lfOutPrecision", description.lfOutPrecision, OUT_DEFAULT_PRECIS);
    field("lfClipPrecision", description.lfClipPrecision, CLIP_DEFAULT_PRECIS);
    field("lfQuality", description.lfQuality, ANTIALIASED_QUALITY);
    field("lfPitchAndFamily", description.lfPitchAndFamily, 0);
    // The face is read only within its array: a description without its terminator fails.
    const char expectedFace[] = "Arial";
    const bool terminated =
        std::memchr(description.lfFaceName, '\0', sizeof description.lfFaceName) != nullptr;
    if (!terminated || std::strcmp(description.lfFaceName, expectedFace) != 0) {
        if (same) result = ::testing::AssertionFailure() << "not the overlay font:";
        same = false;
        result << " lfFaceName is ";
        if (terminated)
            result << "\"" << description.lfFaceName << "\"";
        else
            result << "unterminated";
        result << ", not \"" << expectedFace << "\";";
    }
    return result;
}

}  // namespace test_support

#endif

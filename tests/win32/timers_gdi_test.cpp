// The clock calls (the headless host's scripted clock, a missing performance counter, the 32-bit
// wrap of timeGetTime) and the GDI font description.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32/headless/headless_host.h"
#include "platform/win32/core/host.h"
#include "test_font.h"

namespace {

// Checks the clock calls and the font object calls against exact values. The fixture installs the
// headless host anew before each test, so the clocks start at 0 and a counter that one test
// switched off is back for the next. Most clock tests set the time through the headless functions
// and read it back through Win32 calls; the test of the monotonic clock reads real time and can
// only bound it. The font tests create a font, read its description with GetObjectA and delete it.
class TimersGdiTest : public ::testing::Test {
protected:
    void SetUp() override { headless::Install(); }
};

TEST_F(TimersGdiTest, PerformanceCounterFollowsTheScriptedClock) {
    LARGE_INTEGER frequency = {};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 1000000);
    LARGE_INTEGER count = {};
    ASSERT_TRUE(QueryPerformanceCounter(&count));
    EXPECT_EQ(count.QuadPart, 0);
    // The value needs more than 32 bits, so a counter cut to a DWORD would fail here. SetCounter
    // is absolute and AdvanceCounter adds to it: 5000000000 + 15000.
    headless::SetCounter(5000000000LL);
    headless::AdvanceCounter(15000);
    ASSERT_TRUE(QueryPerformanceCounter(&count));
    EXPECT_EQ(count.QuadPart, 5000015000LL);

    headless::SetPerformanceCounter(true, 3579545);
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 3579545);
}

TEST_F(TimersGdiTest, MissingPerformanceCounter) {
    headless::SetPerformanceCounter(false);
    LARGE_INTEGER frequency;
    // A marker value: reading 0 afterwards proves that the failing call still writes its output.
    frequency.QuadPart = 77;
    EXPECT_FALSE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 0);
    LARGE_INTEGER count = {};
    EXPECT_FALSE(QueryPerformanceCounter(&count));
}

TEST_F(TimersGdiTest, MillisecondsWrapAt32Bits) {
    EXPECT_EQ(timeGetTime(), 0u);
    headless::SetMilliseconds(0xFFFFFFF0u);
    DWORD before = timeGetTime();
    headless::SetMilliseconds(0x00000010u);
    DWORD after = timeGetTime();
    // Unsigned subtraction is modulo 2^32, so an interval stays right across the wrap: 0x10 -
    // 0xFFFFFFF0 = 0x20, or 32 ms.
    EXPECT_EQ(static_cast<DWORD>(after - before), 0x20u);
}

TEST_F(TimersGdiTest, MachineClockGivesNanosecondsAndTheirMillisecondsIn32Bits) {
    // The clock of the SDL host.
    std::int64_t frequency = 0;
    ASSERT_TRUE(win32::MonotonicFrequency(&frequency));
    EXPECT_EQ(frequency, 1000000000);
    // The order of these three readings matters: the two counter values bracket the millisecond
    // reading, so dividing them by 1000000 gives its lower and upper bound.
    std::int64_t first = win32::MonotonicCounter();
    DWORD milliseconds = win32::MonotonicMilliseconds();
    std::int64_t second = win32::MonotonicCounter();
    EXPECT_LE(first, second);
    EXPECT_GE(milliseconds, static_cast<DWORD>(first / 1000000));
    EXPECT_LE(milliseconds, static_cast<DWORD>(second / 1000000));
}

TEST_F(TimersGdiTest, CreateFontDescribesTheLogicalFont) {
    HFONT font = test_support::CreateOverlayFont();
    ASSERT_NE(font, nullptr);
    LOGFONTA description;
    // The fill pattern makes a field that GetObjectA leaves unwritten show up as garbage instead
    // of a plausible zero.
    std::memset(&description, 0xCD, sizeof description);
    EXPECT_EQ(GetObjectA(font, sizeof(LOGFONTA), &description), static_cast<int>(sizeof(LOGFONTA)));
    EXPECT_TRUE(test_support::IsOverlayFont(description));
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(GetObjectA(font, sizeof(LOGFONTA), &description), 0) << "deleted";
    EXPECT_FALSE(DeleteObject(font));
}

TEST_F(TimersGdiTest, FontFlagsFaceTruncationAndSizes) {
    const char longFace[] = "A face name that is far longer than thirty-one characters";
    // The underline argument is 5, not TRUE, to show that any nonzero flag is stored as 1.
    HFONT font = CreateFontA(-12, 7, 900, 900, FW_NORMAL, TRUE, 5, TRUE, DEFAULT_CHARSET, 3, 2, PROOF_QUALITY,
                             0x22, longFace);
    LOGFONTA description = {};
    ASSERT_EQ(GetObjectA(font, sizeof(LOGFONTA), &description), static_cast<int>(sizeof(LOGFONTA)));
    EXPECT_EQ(description.lfHeight, -12);
    EXPECT_EQ(description.lfItalic, 1);
    EXPECT_EQ(description.lfUnderline, 1);
    EXPECT_EQ(description.lfStrikeOut, 1);
    EXPECT_EQ(description.lfPitchAndFamily, 0x22);
    // lfFaceName holds 32 bytes including the terminating zero, so 31 characters remain of a
    // longer name.
    EXPECT_EQ(std::strlen(description.lfFaceName), 31u);
    EXPECT_EQ(std::string(description.lfFaceName), std::string(longFace, 31));

    // One byte short is refused outright; no partial description counts as success. A null buffer
    // instead asks for the size needed.
    EXPECT_EQ(GetObjectA(font, sizeof(LOGFONTA) - 1, &description), 0) << "too small";
    EXPECT_EQ(GetObjectA(font, 0, nullptr), static_cast<int>(sizeof(LOGFONTA))) << "size asked for";
    EXPECT_EQ(GetObjectA(nullptr, sizeof(LOGFONTA), &description), 0);
    // A made-up handle has to be recognised as no object and give 0, just like null.
    EXPECT_EQ(GetObjectA(reinterpret_cast<HGDIOBJ>(0x1234), sizeof(LOGFONTA), &description), 0);

    // The description still holds the long name from above, so the empty string proves that a null
    // face name overwrites it.
    HFONT noFace = CreateFontA(10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    ASSERT_EQ(GetObjectA(noFace, sizeof(LOGFONTA), &description), static_cast<int>(sizeof(LOGFONTA)));
    EXPECT_STREQ(description.lfFaceName, "");
    DeleteObject(font);
    DeleteObject(noFace);
}

}  // namespace

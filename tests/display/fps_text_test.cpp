// The printed frame rate: four significant digits, fixed or exponent form, rounding with carry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "display/fps_text.h"

namespace {

std::string Format(float value) {
    char text[104];
    std::memset(text, 'x', sizeof text);
    FormatFps(value, text, sizeof text);
    return text;
}

struct Case {
    float value;
    const char* text;
};

TEST(FpsText, TableOfForms) {
    const Case cases[] = {
        {0.0f, "0."},
        {0.05f, "5.e-002"},
        {0.5f, "0.5"},
        {59.94f, "59.94"},
        {60.0f, "60."},
        {123.456f, "123.5"},
        {1000.0f, "1000"},
        {1234.5f, "1235"},
        {9999.6f, "10000"},
        {12345.6f, "1.235e+004"},
        {20000.0f, "2.e+004"},
        // the lower edge of the fixed form: m = -1 keeps four digits after the point
        {0.1f, "0.1"},
        {0.12345f, "0.1235"},
        {0.09f, "9.e-002"},
        // the exponent keeps three digits and its sign at both ends of the float range
        {3.4e38f, "3.4e+038"},
        {1.0e-30f, "1.e-030"},
        {1.5f, "1.5"},
        {66.66667f, "66.67"},
        {24.999998f, "25."},
        {1.0f, "1."},
        {999.94f, "999.9"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.value), c.text) << "value " << c.value;
}

TEST(FpsText, CarryOutOfTheFirstDigit) {
    const Case cases[] = {
        // fixed form: a 1 goes in front and the digits after the point stay (then the zeros go)
        {9.9996f, "10."},
        {0.99996f, "1."},
        {99.996f, "100."},
        {999.96f, "1000."},
        // m is taken before rounding: 9999.6 keeps no point and grows to five digits
        {9999.6f, "10000"},
        // exponent form: the exponent grows instead
        {99996.0f, "1.e+005"},
        {0.099996f, "1.e-001"},
        // a carry that stops inside the digits
        {1.2996f, "1.3"},
        {19.996f, "20."},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.value), c.text) << "value " << c.value;
}

TEST(FpsText, NegativeValuesKeepTheirSign) {
    const Case cases[] = {
        {-59.94f, "-59.94"},        {-0.05f, "-5.e-002"}, {-9.9996f, "-10."},
        {-12345.6f, "-1.235e+004"}, {-1234.5f, "-1235"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.value), c.text) << "value " << c.value;
}

TEST(FpsText, TextIsCutToTheBufferSize) {
    char text[4];
    std::memset(text, 'x', sizeof text);
    FormatFps(59.94f, text, sizeof text);
    EXPECT_STREQ(text, "59.");

    char untouched[2] = {'x', 'y'};
    FormatFps(59.94f, untouched, 0);
    EXPECT_EQ(untouched[0], 'x');
    EXPECT_EQ(untouched[1], 'y');
}

}  // namespace

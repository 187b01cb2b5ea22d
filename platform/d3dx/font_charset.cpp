// The Windows-1252 table of the font's 8-bit texts: the code points of bytes 0x80 to 0x9F.
#include "platform/d3dx/font_charset.h"

namespace d3dx {

namespace {

// 0x80..0x9F differ from Latin-1: the euro sign, typographic quotes, dashes and a few letters.
constexpr unsigned short windows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

unsigned AnsiToUnicode(unsigned char code) {
    if (code < 0x20 || code == 0x7F) {
        return 0;
    }
    if (code >= 0x80 && code < 0xA0) {
        return windows1252High[code - 0x80];
    }
    return code;
}

}  // namespace d3dx

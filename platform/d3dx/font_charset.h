// The 8-bit ANSI code page of the font's texts (Windows-1252, as ANSI_CHARSET is on Windows) mapped
// to Unicode, so that FreeType finds each character in the face's Unicode character map.
#ifndef LUMAVETH_PLATFORM_D3DX_FONT_CHARSET_H
#define LUMAVETH_PLATFORM_D3DX_FONT_CHARSET_H

namespace d3dx {

// The Unicode code point of an 8-bit code, or 0 where the code page leaves it undefined (the
// control codes and the five holes of 0x80..0x9F).
unsigned AnsiToUnicode(unsigned char code);

}  // namespace d3dx

#endif

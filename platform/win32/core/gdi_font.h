// The GDI font objects of the stand-in: descriptions only (a LOGFONTA each), for D3DX to read.
#ifndef LUMAVETH_PLATFORM_WIN32_GDI_FONT_H
#define LUMAVETH_PLATFORM_WIN32_GDI_FONT_H

namespace win32 {

void ResetFonts();

}  // namespace win32

#endif
